#pragma once
// TRemotable: the base of every data-contract class. A data-contract object
// owns the objects reachable through its members (nested data contracts,
// decimal and date-time holders, the elements of arrays of objects); the
// helpers below implement that ownership for generated classes.
#include "platform/soap/type_info.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace korva::soap {

class TRemotable {
public:
    TRemotable();
    virtual ~TRemotable();
    TRemotable(const TRemotable &) = delete;
    TRemotable &operator=(const TRemotable &) = delete;

    // The registered description of the object's class.
    virtual const TypeInfo &typeInfo() const = 0;
    // Whether the member at `index` (base-class members first, in wire
    // order) is written by the serializer: the specified flag of an optional
    // member, always true for a required one.
    virtual bool isStored(int index) const;

    // Number of data-contract objects alive in the process; a leak check
    // for code that builds object graphs.
    static long liveInstances();

private:
    static std::atomic<long> s_live;
};

// Frees the owned object in `slot` and clears it.
template <typename T>
void freeObject(T *&slot)
{
    T *old = slot;
    slot = nullptr;
    delete old;
}

// Stores `value` in an owning slot; the previous object is freed unless it
// is the one being stored.
template <typename T>
void replaceObject(T *&slot, T *value)
{
    if (slot != value) {
        T *old = slot;
        slot = value;
        delete old;
    }
}

// Frees every element of an array of owned objects (clearing each slot
// first), then empties the array.
template <typename T>
void freeArray(std::vector<T *> &array)
{
    for (T *&slot : array) {
        T *old = slot;
        slot = nullptr;
        delete old;
    }
    array.clear();
}

// Stores a new array of owned objects; elements of the old array that are
// not carried over are freed.
template <typename T>
void replaceArray(std::vector<T *> &array, std::vector<T *> value)
{
    for (T *&slot : array) {
        if (std::find(value.begin(), value.end(), slot) == value.end())
            delete slot;
        slot = nullptr;
    }
    array = std::move(value);
}

}  // namespace korva::soap
