#pragma once
// Pipeline: the rows a report reads, kept apart from any data layer. A
// report form adapts its query to it; TablePipeline holds rows in memory.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace korva::report {

class Pipeline {
public:
    virtual ~Pipeline() = default;
    virtual QString name() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual QStringList fieldNames() const = 0;
    // Value of a field of the current row; fields are matched without
    // regard to case. An unknown field gives an invalid QVariant.
    virtual QVariant value(const QString &field) const = 0;
    // Value of the current row's field at a position of fieldNames(): what a
    // report reads row after row once it knows the columns. An invalid
    // QVariant outside them. The default looks the name up.
    virtual QVariant valueAt(int column) const;
    // Rows in all, when known cheaply (used for progress); -1 otherwise.
    virtual int rowCount() const { return -1; }
};

class TablePipeline : public Pipeline {
public:
    TablePipeline(QString name, QStringList fields);

    void addRow(std::vector<QVariant> row);  // one value per field, in order
    void clear();

    QString name() const override { return name_; }
    void first() override { pos_ = 0; }
    void next() override
    {
        if (pos_ < rows_.size())
            ++pos_;
    }
    bool eof() const override { return pos_ >= rows_.size(); }
    QStringList fieldNames() const override { return fields_; }
    QVariant value(const QString &field) const override;
    QVariant valueAt(int column) const override;
    int rowCount() const override { return static_cast<int>(rows_.size()); }

private:
    QString name_;
    QStringList fields_;
    std::vector<std::vector<QVariant>> rows_;
    size_t pos_ = 0;
};

}  // namespace korva::report
