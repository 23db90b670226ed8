/*
 * Ties a notice batch to a scope: constructing opens it and destruction closes it, even on early
 * return or unwinding.
 */
#include "platform/core/NoticeBatch.h"

#include "platform/core/MessageBoxHook.h"

CNoticeBatch::CNoticeBatch()
{
    BeginNoticeBatch();
}

CNoticeBatch::CNoticeBatch(const QString& droppedChinese, const QString& droppedEnglish)
{
    BeginQuietNoticeBatch(droppedChinese, droppedEnglish);
}

CNoticeBatch::~CNoticeBatch()
{
    EndNoticeBatch();
}
