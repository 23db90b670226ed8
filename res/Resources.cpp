/*
 * Registers the linked skin block, then the compiled string and icon resources.
 */
#include "res/Resources.h"

#include <QtGlobal>

#include "platform/gui/ResourceStore.h"
#include "res/SkinPixels.h"

void InitResources()
{
    CResourceStore::AddImageBlock(SkinPixels());
    Q_INIT_RESOURCE(strings);
    Q_INIT_RESOURCE(appicon);
}
