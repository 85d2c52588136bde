#include "BrowserRules.h"

#include <QTest>
#include <QWebEngineLoadingInfo>

using namespace BrowserRules;

class TestBrowserRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolveTurnsTypedTextIntoAnAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: nothing
        QTest::newRow("trimmed domain") << "  example.com \n"
                                        << "https://example.com";
        QTest::newRow("blank") << "   \n\t"
                               << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("explicit scheme") << "ftp://example.org/f"
                                         << "ftp://example.org/f";
        QTest::newRow("http kept") << "http://example.org/a?b=c"
                                   << "http://example.org/a?b=c";
        QTest::newRow("localhost") << "localhost"
                                   << "http://localhost";
        QTest::newRow("localhost port") << "localhost:8080/x"
                                        << "http://localhost:8080/x";
        QTest::newRow("localhost prefix") << "localhostfoo"
                                          << "http://localhostfoo";
        // An address, not a search; the URL parser writes the IPv4 shorthand out in full.
        QTest::newRow("decimal") << "1.5"
                                 << "https://1.0.0.5";
        QTest::newRow("word") << "hello"
                              << "https://duckduckgo.com/?q=hello";
        QTest::newRow("spaces") << "hello world"
                                << "https://duckduckgo.com/?q=hello%20world";
        QTest::newRow("space before domain") << "a b.com"
                                             << "https://duckduckgo.com/?q=a%20b.com";
        QTest::newRow("plus encoded") << "c++"
                                      << "https://duckduckgo.com/?q=c%2B%2B";
        QTest::newRow("query delimiters") << "a&b=c"
                                          << "https://duckduckgo.com/?q=a%26b%3Dc";
        QTest::newRow("refused parse") << "http://exa mple.com"
                                       << "https://duckduckgo.com/?q=http%3A%2F%2Fexa%20mple.com";
        QTest::newRow("javascript") << "javascript:alert(1)"
                                    << "https://duckduckgo.com/?q=javascript%3Aalert%281%29";
        QTest::newRow("javascript slashes")
            << "javascript://%0Aalert(document.cookie)"
            << "https://duckduckgo.com/?q=javascript%3A%2F%2F%250Aalert%28document.cookie%29";
        QTest::newRow("javascript upper") << "JavaScript:x.y"
                                          << "https://duckduckgo.com/?q=JavaScript%3Ax.y";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "file:///etc/passwd";
    }
    void resolveTurnsTypedTextIntoAnAddress()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const auto url = resolve(text);
        if (expected.isEmpty()) {
            QVERIFY(!url);
            return;
        }
        QVERIFY(url);
        QCOMPARE(absoluteString(*url), expected);
    }

    void onlyLoadableAddressesParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parses");
        QTest::newRow("https") << "https://isocpp.org/" << true;
        QTest::newRow("file") << "file:///tmp/a.html" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("javascript slashes") << "javascript://%0Aalert(1)" << false;
        QTest::newRow("relative") << "example.org" << false;
        QTest::newRow("garbage") << "http://exa mple.com" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlyLoadableAddressesParse()
    {
        QFETCH(QString, text);
        QFETCH(bool, parses);
        QCOMPARE(bool(parseAddress(text)), parses);
    }

    void tabTitleFollowsThePage_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("expected");
        QTest::newRow("titled") << "Doc" << QUrl("https://a.org") << "Doc";
        QTest::newRow("untitled") << "" << QUrl("https://a.org/x") << "a.org";
        QTest::newRow("hostless") << "" << QUrl("about:blank") << "Sans titre";
        QTest::newRow("no url") << "" << QUrl() << "Sans titre";
        QTest::newRow("address as title") << "https://a.org/x" << QUrl("https://a.org/x") << "a.org";
        QTest::newRow("address without scheme") << "a.org/x" << QUrl("http://a.org/x") << "a.org";
        QTest::newRow("blank as title") << "about:blank" << QUrl("about:blank") << "Sans titre";
        QTest::newRow("other address") << "https://b.org/" << QUrl("https://a.org/") << "https://b.org/";
    }
    void tabTitleFollowsThePage()
    {
        QFETCH(QString, title);
        QFETCH(QUrl, url);
        QFETCH(QString, expected);
        QCOMPARE(tabTitle(title, url), expected);
    }

    void alertTitleIsTheHost_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("expected");
        QTest::newRow("host") << QUrl("http://127.0.0.1:8080/a") << "127.0.0.1";
        QTest::newRow("no host") << QUrl("about:blank") << "Page web";
        QTest::newRow("none") << QUrl() << "Page web";
    }
    void alertTitleIsTheHost()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, expected);
        QCOMPARE(alertTitle(url), expected);
    }

    void errorPageShowsTheDescriptionAsText_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("markup") << "<b>x</b> & 'y'"
                                << "&lt;b&gt;x&lt;/b&gt; &amp; &#39;y&#39;";
        QTest::newRow("quote") << "say \"hi\""
                               << "say &quot;hi&quot;";
        QTest::newRow("reference not doubled") << "&amp;"
                                               << "&amp;amp;";
        QTest::newRow("plain") << "net::ERR_CONNECTION_REFUSED"
                               << "net::ERR_CONNECTION_REFUSED";
    }
    void errorPageShowsTheDescriptionAsText()
    {
        QFETCH(QString, description);
        QFETCH(QString, escaped);
        QCOMPARE(htmlEscape(description), escaped);
        const QByteArray page = errorPageHtml(description).toUtf8();
        QCOMPARE(errorPagePrefix().size(), 273); // the 269 of the original font name, with Inter
        QCOMPARE(errorPageSuffix().size(), 24);
        QVERIFY(page.startsWith(errorPagePrefix()));
        QVERIFY(page.endsWith(errorPageSuffix()));
        QCOMPARE(page.mid(errorPagePrefix().size(), page.size() - 273 - 24), escaped.toUtf8());
        QVERIFY(page.startsWith("<html><body style=\"font-family:Inter, sans-serif;background:#0b1030;"));
        QVERIFY(page.contains("\n<div><div style=\"font-size:54px\">\xF0\x9F\x9B\xB0\xEF\xB8\x8F</div>"
                              "<h2>Impossible d'ouvrir la page</h2><p style=\"opacity:.7\">"));
    }

    void commonNetworkFailuresReadAsASentenceThenTheCode_data()
    {
        QTest::addColumn<int>("domain");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("engineText");
        QTest::addColumn<QString>("description");
        const int connection = QWebEngineLoadingInfo::ConnectionErrorDomain;
        const QString certificate
            = QStringLiteral("Le certificat de sécurité du site a été refusé : la connexion ne serait pas sûre.");
        QTest::newRow("name not resolved")
            << connection << -105 << "net::ERR_NAME_NOT_RESOLVED"
            << "Le serveur est introuvable : aucune adresse ne correspond à ce nom. (net::ERR_NAME_NOT_RESOLVED)";
        QTest::newRow("name not resolved, as a dns failure")
            << int(QWebEngineLoadingInfo::DnsErrorDomain) << -137 << "net::ERR_NAME_RESOLUTION_FAILED"
            << "Le serveur est introuvable : aucune adresse ne correspond à ce nom. (net::ERR_NAME_RESOLUTION_FAILED)";
        QTest::newRow("refused") << connection << -102 << "net::ERR_CONNECTION_REFUSED"
                                 << "Le serveur a refusé la connexion. (net::ERR_CONNECTION_REFUSED)";
        QTest::newRow("timed out, filed as internal")
            << int(QWebEngineLoadingInfo::InternalErrorDomain) << -7 << "net::ERR_TIMED_OUT"
            << "Le serveur a mis trop de temps à répondre. (net::ERR_TIMED_OUT)";
        QTest::newRow("connection timed out")
            << connection << -118 << "net::ERR_CONNECTION_TIMED_OUT"
            << "Le serveur a mis trop de temps à répondre. (net::ERR_CONNECTION_TIMED_OUT)";
        QTest::newRow("unsafe port, filed as http")
            << int(QWebEngineLoadingInfo::HttpErrorDomain) << -312 << "net::ERR_UNSAFE_PORT"
            << "Ce port n'est pas autorisé pour une page web, par sécurité. (net::ERR_UNSAFE_PORT)";
        QTest::newRow("certificate refused")
            << int(QWebEngineLoadingInfo::CertificateErrorDomain) << -202 << "net::ERR_CERT_AUTHORITY_INVALID"
            << certificate + " (net::ERR_CERT_AUTHORITY_INVALID)";
        QTest::newRow("certificate code, other domain")
            << connection << -201 << "net::ERR_CERT_DATE_INVALID" << certificate + " (net::ERR_CERT_DATE_INVALID)";
        QTest::newRow("no network") << connection << -106 << "net::ERR_INTERNET_DISCONNECTED"
                                    << "Aucune connexion au réseau. (net::ERR_INTERNET_DISCONNECTED)";
        QTest::newRow("no engine text") << connection << -102 << ""
                                        << "Le serveur a refusé la connexion.";
        QTest::newRow("another failure as the engine says") << connection << -101 << "net::ERR_CONNECTION_RESET"
                                                            << "net::ERR_CONNECTION_RESET";
        QTest::newRow("an http status is no network failure")
            << int(QWebEngineLoadingInfo::HttpStatusCodeDomain) << 500 << "Internal Server Error"
            << "Internal Server Error";
    }
    void commonNetworkFailuresReadAsASentenceThenTheCode()
    {
        QFETCH(int, domain);
        QFETCH(int, code);
        QFETCH(QString, engineText);
        QFETCH(QString, description);
        QCOMPARE(errorDescription(domain, code, engineText), description);
    }

    void onlyRealFailuresShowTheErrorPage_data()
    {
        QTest::addColumn<int>("domain");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("shows");
        QTest::newRow("refused") << int(QWebEngineLoadingInfo::ConnectionErrorDomain) << -102 << true;
        QTest::newRow("dns") << int(QWebEngineLoadingInfo::DnsErrorDomain) << -105 << true;
        QTest::newRow("certificate") << int(QWebEngineLoadingInfo::CertificateErrorDomain) << -202 << true;
        QTest::newRow("aborted") << int(QWebEngineLoadingInfo::InternalErrorDomain) << -3 << false;
        QTest::newRow("aborted other domain") << int(QWebEngineLoadingInfo::ConnectionErrorDomain) << -3 << false;
        QTest::newRow("http 404 is content") << int(QWebEngineLoadingInfo::HttpStatusCodeDomain) << 404 << false;
    }
    void onlyRealFailuresShowTheErrorPage()
    {
        QFETCH(int, domain);
        QFETCH(int, code);
        QFETCH(bool, shows);
        QCOMPARE(showsErrorPage(domain, code), shows);
    }

    void popupsWithoutAGestureAreOnePerLoad_data()
    {
        QTest::addColumn<bool>("userInitiated");
        QTest::addColumn<int>("followedBefore");
        QTest::addColumn<bool>("follows");
        QTest::newRow("click") << true << 0 << true;
        QTest::newRow("click after script") << true << 5 << true;
        QTest::newRow("first script") << false << 0 << true;
        QTest::newRow("second script") << false << 1 << false;
    }
    void popupsWithoutAGestureAreOnePerLoad()
    {
        QFETCH(bool, userInitiated);
        QFETCH(int, followedBefore);
        QFETCH(bool, follows);
        QCOMPARE(followsNewWindow(userInitiated, followedBefore), follows);
    }

    void monogramIsTheFirstCharacterUpperCased_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::newRow("latin") << "apple"
                               << "A";
        QTest::newRow("accent") << "élan"
                                << "É";
        QTest::newRow("sharp s") << "ßtraße"
                                 << "SS";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("emoji") << "🙂x"
                               << "🙂";
        QTest::newRow("combining") << "e\u0301x"
                                   << "E\u0301";
        QTest::newRow("symbol") << "C++"
                                << "C";
    }
    void monogramIsTheFirstCharacterUpperCased()
    {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QCOMPARE(monogram(title), expected);
    }

    void tilesFillTheGridWidth_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("full") << 620.0 << 5;
        QTest::newRow("narrow") << 300.0 << 2;
        QTest::newRow("one") << 110.0 << 1;
        QTest::newRow("tiny") << 40.0 << 1;
    }
    void tilesFillTheGridWidth()
    {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QCOMPARE(tileColumns(width, 110, 16), columns);
    }
};

QTEST_GUILESS_MAIN(TestBrowserRules)
#include "tst_BrowserRules.moc"
