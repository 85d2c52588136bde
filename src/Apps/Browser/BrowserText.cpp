/*
 * Forwards each call unchanged to BrowserRules, so QML and C++ share one implementation.
 */
#include "BrowserText.h"

#include "BrowserRules.h"

QString BrowserText::monogram(const QString &title)
{
    return BrowserRules::monogram(title);
}

int BrowserText::tileColumns(qreal width, qreal minWidth, qreal spacing)
{
    return BrowserRules::tileColumns(width, minWidth, spacing);
}
