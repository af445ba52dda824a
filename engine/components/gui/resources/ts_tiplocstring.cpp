#include "engine/components/gui/resources/ts_tiplocstring.h"

eCTipLocString::eCTipLocString() = default;

eCTipLocString::eCTipLocString(eCTipLocString const & a_Source) = default;

eCTipLocString & eCTipLocString::operator=(eCTipLocString const & a_Source)
{
    eCLocString::operator=(a_Source);
    return *this;
}

eCTipLocString::~eCTipLocString() = default;

bCString eCTipLocString::GetPrefix() const
{
    return bCString("document:TIP_");
}
