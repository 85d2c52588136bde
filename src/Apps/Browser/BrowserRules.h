#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// The browser's rules as plain functions: what typed text means, what a tab is called, the error
// page, the pop-up allowance and the start page's tiles.
namespace BrowserRules {

// The web search every text that is not an address goes to; the query is the item "q".
inline constexpr auto kSearchEndpoint = "https://duckduckgo.com/";

// Typed text to the address to load: trimmed; nothing when blank; an explicit "scheme://" as
// typed; a bare domain or "localhost…" as an address; anything else as a web search. Text with the
// javascript: scheme is never an address: loading it would run it inside the page shown.
std::optional<QUrl> resolve(const QString &text);

// The web-search address for the text, the whole query percent-encoded ("+" included, which the
// engine would otherwise read as a space).
QUrl searchUrl(const QString &text);

// Whether a URL may be loaded as a top-level page at all: javascript: URLs never are.
bool isLoadable(const QUrl &url);

// Text of a bookmark or a tile to its address: strictly parsed, absolute and loadable, else
// nothing.
std::optional<QUrl> parseAddress(const QString &text);

// The address as the field and the bookmarks keep it.
QString absoluteString(const QUrl &url);

// Whether an engine title is only the page's address, which the engine reports for untitled pages.
bool isAddressTitle(const QString &title, const QUrl &url);

// The tab title for what the page reports: its title, else the host of its address, else
// "Sans titre".
QString tabTitle(const QString &pageTitle, const QUrl &pageUrl);

// The title of a page's alert: the host of its address, else "Page web".
QString alertTitle(const QUrl &pageUrl);

// The five HTML special characters as references, the ampersand first.
QString htmlEscape(const QString &text);

// The page shown when a page cannot be reached: the fixed head, the escaped description, the
// fixed tail.
QString errorPageHtml(const QString &description);
QByteArray errorPagePrefix();
QByteArray errorPageSuffix();

// What the error page says of a failed load: for the common network failures a French sentence,
// then the engine's own code in parentheses so that it can still be looked up; any other failure
// as the engine describes it.
QString errorDescription(int errorDomain, int errorCode, const QString &engineText);

// The description of a load that made no progress for kLoadTimeoutMs.
QString timeoutDescription();
inline constexpr int kLoadTimeoutMs = 60'000;

// Whether a failed load shows the error page: not an aborted load (the engine's -3), not an HTTP
// status (that is content).
bool showsErrorPage(int errorDomain, int errorCode);

// Whether a request for a new window is followed: always when the user asked for it; else only the
// first of the page load.
bool followsNewWindow(bool userInitiated, int followedWithoutGesture);

// The first user-perceived character of a title, upper-cased ("ß" gives "SS").
QString monogram(const QString &title);

// How many tile columns of minWidth, spacing apart, fit in the width (at least one).
int tileColumns(qreal width, qreal minWidth, qreal spacing);

} // namespace BrowserRules
