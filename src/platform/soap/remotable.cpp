/*
 * Counts live data-contract objects through the base constructor and destructor, and by default
 * reports every member as stored.
 */
#include "platform/soap/remotable.h"

namespace korva::soap {

std::atomic<long> TRemotable::s_live{0};

TRemotable::TRemotable()
{
    ++s_live;
}

TRemotable::~TRemotable()
{
    --s_live;
}

bool TRemotable::isStored(int) const
{
    return true;
}

long TRemotable::liveInstances()
{
    return s_live.load();
}

}  // namespace korva::soap
