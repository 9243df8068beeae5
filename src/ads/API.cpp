#include "ads/API.h"

namespace game
{

API::Counts& API::counts()
{
    static Counts c;
    return c;
}

void API::ShowBanner()
{
    counts().showBanner += 1;
}
void API::HideBanner()
{
    counts().hideBanner += 1;
}
void API::ShowFull()
{
    counts().showFull += 1;
}
void API::ShowVideo()
{
    counts().showVideo += 1;
}

} // namespace game
