/*
 * Decides what typed text, bookmark text and page titles mean for the browser, and words its error
 * page, as stateless functions. Typed text goes through resolve(), which yields an address or
 * falls back on searchUrl(), while bookmarks take the stricter parseAddress(). On a failed load
 * the tab asks showsErrorPage() first, then passes the text from errorDescription() to
 * errorPageHtml(), which is where it gets escaped.
 */
#include "BrowserRules.h"

#include <QTextBoundaryFinder>
#include <QWebEngineLoadingInfo>
#include <cmath>

namespace BrowserRules {

namespace {

constexpr int kAbortedCode = -3; // the engine's ERR_ABORTED: stopped, or replaced by another load

bool hasJavaScriptScheme(const QString &t)
{
    // Expects trimmed text, as resolve() passes it: a leading space would hide the scheme from
    // this test.
    return t.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive);
}

} // namespace

QUrl searchUrl(const QString &text)
{
    // Percent-encoding leaves only ASCII, so the Latin-1 conversion loses nothing: "a+b c" becomes
    // "?q=a%2Bb%20c".
    return QUrl(QString::fromLatin1(kSearchEndpoint) + QStringLiteral("?q=")
            + QString::fromLatin1(QUrl::toPercentEncoding(text)),
        QUrl::StrictMode);
}

std::optional<QUrl> resolve(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (hasJavaScriptScheme(t))
        return searchUrl(t);
    if (t.contains(QLatin1String("://"))) {
        const QUrl url(t, QUrl::StrictMode);
        // An explicit address that does not parse strictly is not refused here; it falls through
        // to the tests below and may end as a search.
        if (url.isValid() && !url.scheme().isEmpty())
            return url;
    }
    const bool local = t.startsWith(QLatin1String("localhost"));
    if (!t.contains(QLatin1Char(' ')) && (t.contains(QLatin1Char('.')) || local)) {
        const QUrl secure(QStringLiteral("https://") + t, QUrl::StrictMode);
        if (secure.isValid() && !secure.host().isEmpty()) {
            if (!local)
                return secure;
            const QUrl plain(QStringLiteral("http://") + t, QUrl::StrictMode);
            if (!plain.isValid())
                return std::nullopt;
            return plain;
        }
    }
    return searchUrl(t);
}

bool isLoadable(const QUrl &url)
{
    // QUrl lower-cases the scheme when it parses, so one lower-case comparison also covers
    // "JavaScript:".
    return url.isValid() && !url.scheme().isEmpty() && url.scheme() != QLatin1String("javascript");
}

std::optional<QUrl> parseAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    // No scheme is guessed, unlike in resolve(): "example.com" alone gives nothing.
    if (!isLoadable(url) || url.isRelative())
        return std::nullopt;
    return url;
}

QString absoluteString(const QUrl &url)
{
    return url.isEmpty() ? QString() : url.toString(QUrl::FullyEncoded);
}

bool isAddressTitle(const QString &title, const QUrl &url)
{
    if (title.isEmpty() || url.isEmpty())
        return false;
    // The engine names an untitled page after its address, with or without the scheme.
    const QString withoutScheme = url.toString(QUrl::RemoveScheme).mid(2);
    // The same address can be spelled decoded, fully percent-encoded or without its password, so
    // the title is compared with each form.
    return title == url.toString() || title == absoluteString(url) || title == url.toDisplayString()
        || title == withoutScheme;
}

QString tabTitle(const QString &pageTitle, const QUrl &pageUrl)
{
    if (!pageTitle.isEmpty() && !isAddressTitle(pageTitle, pageUrl))
        return pageTitle;
    // An address without a host, such as about:blank, goes on to the fixed title.
    if (!pageUrl.host().isEmpty())
        return pageUrl.host();
    return QStringLiteral("Sans titre");
}

QString alertTitle(const QUrl &pageUrl)
{
    return pageUrl.host().isEmpty() ? QStringLiteral("Page web") : pageUrl.host();
}

QString htmlEscape(const QString &text)
{
    // Qt's escape leaves the apostrophe, which could still end a single-quoted attribute.
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

QByteArray errorPagePrefix()
{
    return QByteArrayLiteral("<html><body style=\"font-family:Inter, sans-serif;background:#0b1030;color:#dfe6ff;"
                             "display:flex;align-items:center;justify-content:center;height:90vh;"
                             "text-align:center\">\n<div><div style=\"font-size:54px\">")
        + QString(QStringLiteral("\U0001F6F0\uFE0F")).toUtf8()
        + QByteArrayLiteral("</div><h2>Impossible d'ouvrir la page</h2><p style=\"opacity:.7\">");
}

QByteArray errorPageSuffix()
{
    return QByteArrayLiteral("</p></div></body></html>");
}

QString errorPageHtml(const QString &description)
{
    // Only the description is escaped, as it may carry engine text; the prefix and suffix are
    // markup and must stay as they are.
    return QString::fromUtf8(errorPagePrefix()) + htmlEscape(description) + QString::fromUtf8(errorPageSuffix());
}

QString errorDescription(int errorDomain, int errorCode, const QString &engineText)
{
    // The engine's network error codes (its net::ERR_* list) are negative and unique whichever
    // domain it files them under; an HTTP status is positive and is no failure of the network.
    const auto sentence = [&]() -> QString {
        if (errorDomain == QWebEngineLoadingInfo::HttpStatusCodeDomain)
            return {};
        // Codes from -299 to -200 count as certificate failures under any domain but HTTP status,
        // which has already returned.
        if (errorDomain == QWebEngineLoadingInfo::CertificateErrorDomain || (errorCode <= -200 && errorCode > -300))
            return QStringLiteral("Le certificat de sécurité du site a été refusé : la connexion ne serait pas sûre.");
        switch (errorCode) {
        case -105: // NAME_NOT_RESOLVED
        case -137: // NAME_RESOLUTION_FAILED
            return QStringLiteral("Le serveur est introuvable : aucune adresse ne correspond à ce nom.");
        case -102: // CONNECTION_REFUSED
            return QStringLiteral("Le serveur a refusé la connexion.");
        case -7: // TIMED_OUT
        case -118: // CONNECTION_TIMED_OUT
            return QStringLiteral("Le serveur a mis trop de temps à répondre.");
        case -312: // UNSAFE_PORT
            return QStringLiteral("Ce port n'est pas autorisé pour une page web, par sécurité.");
        case -106: // INTERNET_DISCONNECTED
            return QStringLiteral("Aucune connexion au réseau.");
        }
        return {};
    }();
    if (sentence.isEmpty())
        return engineText;
    // The engine's text follows the sentence in parentheses, which are left out when that text is
    // empty.
    return engineText.isEmpty() ? sentence : sentence + QStringLiteral(" (") + engineText + u')';
}

QString timeoutDescription()
{
    return QStringLiteral("La requête a expiré.");
}

bool showsErrorPage(int errorDomain, int errorCode)
{
    // Tested before the code, so a 404 leaves the site's own page in view.
    if (errorDomain == QWebEngineLoadingInfo::HttpStatusCodeDomain
        || errorDomain == QWebEngineLoadingInfo::NoErrorDomain)
        return false;
    return errorCode != kAbortedCode;
}

bool followsNewWindow(bool userInitiated, int followedWithoutGesture)
{
    // With a count of 0 the page's own request passes, with 1 it is refused. The caller keeps the
    // count and resets it for each load.
    return userInitiated || followedWithoutGesture < 1;
}

QString monogram(const QString &title)
{
    if (title.isEmpty())
        return {};
    // Cutting at a grapheme boundary keeps a letter with its combining accent, or an emoji made of
    // several code units, in one piece.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, title);
    const qsizetype end = finder.toNextBoundary();
    return title.left(end > 0 ? end : title.size()).toUpper();
}

int tileColumns(qreal width, qreal minWidth, qreal spacing)
{
    if (minWidth + spacing <= 0)
        return 1;
    // n tiles need n * minWidth + (n - 1) * spacing, hence the spacing added to the width. Width
    // 500, minWidth 100 and spacing 20 give 520 / 120, so 4 columns.
    return std::max(1, int(std::floor((width + spacing) / (minWidth + spacing))));
}

} // namespace BrowserRules
