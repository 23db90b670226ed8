/*
 * Implements the two states of a device text: a field read byte for byte, or an edit held as its
 * encoded bytes. The m_bAsRead flag picks which path Bytes and StoreTo take, and each setter
 * clears it.
 */
#include "model/DeviceText.h"

#include <cstring>

#include "model/DataDefine.h"
#include "platform/core/TextCodec.h"

CDeviceText CDeviceText::FromField(const void* field, int size, const QString& text)
{
    CDeviceText read;
    read.m_text = text;
    if (field != nullptr && size > 0)
        read.m_bytes = QByteArray(static_cast<const char*>(field), size);
    read.m_bAsRead = true;
    return read;
}

CDeviceText CDeviceText::FromText(const QString& text)
{
    CDeviceText edit;
    edit.SetText(text);
    return edit;
}

void CDeviceText::SetText(const QString& text)
{
    m_text = text;
    m_bytes = ToDeviceBytes(text);
    m_bAsRead = false;
}

void CDeviceText::SetBytes(const QByteArray& bytes)
{
    // Cut at the first zero so that the kept bytes and the decoded text describe the same
    // characters.
    m_bytes = FixedFieldBytes(bytes.constData(), int(bytes.size()));
    m_text = FromDeviceBytes(m_bytes);
    m_bAsRead = false;
}

QByteArray CDeviceText::Bytes() const
{
    // A field as read keeps all its bytes, trailing zeros included, so it is cut at its first zero
    // here.
    return m_bAsRead ? FixedFieldBytes(m_bytes.constData(), int(m_bytes.size())) : m_bytes;
}

bool CDeviceText::StoreTo(void* field, int size) const
{
    // Only a field as read that fits the target goes back verbatim; an edit, or a read field
    // larger than size, falls through to BytesToFixedField, which refuses bytes that leave no room
    // for a zero.
    if (m_bAsRead && field != nullptr && m_bytes.size() <= size) {
        std::memset(field, 0, size_t(size));
        std::memcpy(field, m_bytes.constData(), size_t(m_bytes.size()));
        return true;
    }
    return BytesToFixedField(static_cast<char*>(field), size, Bytes());
}
