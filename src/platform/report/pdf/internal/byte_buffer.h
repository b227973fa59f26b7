#pragma once
// The bytes of a page's content stream, or of a string's encoding, as they
// are written: short appends copied in place, and the capacity kept from
// one page to the next (a QByteArray cleared for each page grew again from
// nothing, and each of its small appends was a call into Qt).
#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

namespace korva::report::pdf {

class ByteBuffer {
public:
    void clear() { size_ = 0; }
    size_t size() const { return size_; }
    const char *data() const { return bytes_.data(); }

    ByteBuffer &append(const char *data, size_t count)
    {
        if (size_ + count > bytes_.size())
            grow(count);
        std::memcpy(bytes_.data() + size_, data, count);
        size_ += count;
        return *this;
    }
    ByteBuffer &append(std::string_view text) { return append(text.data(), text.size()); }
    ByteBuffer &append(const char *text) { return append(std::string_view(text)); }
    ByteBuffer &append(const QByteArray &bytes)
    {
        return append(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    ByteBuffer &append(char c)
    {
        if (size_ == bytes_.size())
            grow(1);
        bytes_[size_++] = c;
        return *this;
    }
    // A whole number in decimal, as QByteArray::number writes it.
    ByteBuffer &appendInteger(long long value)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        return append(digits, static_cast<size_t>(end - digits));
    }

    // The bytes from `from` on, as a QByteArray of their own.
    QByteArray toByteArray(size_t from = 0) const
    {
        return QByteArray(bytes_.data() + from, static_cast<qsizetype>(size_ - from));
    }

private:
    void grow(size_t more) { bytes_.resize(std::max(2 * bytes_.size(), size_ + more + 256)); }

    std::vector<char> bytes_;
    size_t size_ = 0;
};

}  // namespace korva::report::pdf
