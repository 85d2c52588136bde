#pragma once

#include "Scheduler.h"
#include "WebPage.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWindow>
#include <QtQml/qqmlregistration.h>
#include <memory>

class BrowserModel;

// One tab of a browser window: the state of its page as the views read it, whether it shows the
// start page, and its answers to the page's requests (new windows, alerts, failed loads).
class BrowserTab : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by BrowserModel")
    Q_PROPERTY(QString tabId READ tabId CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QUrl url READ url NOTIFY urlChanged)
    Q_PROPERTY(QString address READ address NOTIFY urlChanged)
    Q_PROPERTY(bool hasUrl READ hasUrl NOTIFY urlChanged)
    Q_PROPERTY(bool isSecure READ isSecure NOTIFY urlChanged)
    // Whether the address is among the process's bookmarks, as the star shows it.
    Q_PROPERTY(bool bookmarked READ bookmarked NOTIFY bookmarkedChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY canGoBackChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY canGoForwardChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool showsStartPage READ showsStartPage NOTIFY showsStartPageChanged)
    Q_PROPERTY(QObject *view READ view NOTIFY viewChanged)
public:
    explicit BrowserTab(BrowserModel *owner, QObject *parent = nullptr);
    ~BrowserTab() override;

    QString tabId() const { return m_id; }
    QString title() const { return m_title; }
    QUrl url() const { return m_url; }
    QString address() const;
    bool hasUrl() const { return !m_url.isEmpty(); }
    bool isSecure() const { return m_url.scheme() == QLatin1String("https"); }
    bool bookmarked() const;
    bool canGoBack() const { return m_canGoBack; }
    bool canGoForward() const { return m_canGoForward; }
    bool isLoading() const { return m_isLoading; }
    double progress() const { return m_progress; }
    bool showsStartPage() const { return m_showsStartPage; }
    QObject *view() const { return m_view; }

    // The page the tab drives; a load asked for before it came is made when it comes.
    void attachPage(std::unique_ptr<WebPage> page);
    // The window's web view for this tab registers itself here.
    Q_INVOKABLE void attachView(QObject *view);

    // Shows the page at url, leaving the start page; the address is published at once. A
    // javascript: URL is refused.
    Q_INVOKABLE void load(const QUrl &url);
    // Loads the address of a bookmark or a tile; false, with nothing done, when it does not parse.
    Q_INVOKABLE bool loadAddress(const QString &text);
    // Back to the start page; the page and its history stay underneath.
    Q_INVOKABLE void goHome();
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goForward();
    // Stops while a load runs, else reloads.
    Q_INVOKABLE void reloadOrStop();
    void stop();

    // What the web view reports, on every change.
    Q_INVOKABLE void viewTitleChanged(const QString &title, const QUrl &pageUrl);
    Q_INVOKABLE void viewUrlChanged(const QUrl &pageUrl);
    Q_INVOKABLE void viewHistoryChanged(bool canGoBack, bool canGoForward);
    Q_INVOKABLE void viewLoadingChanged(bool loading);
    Q_INVOKABLE void viewProgressChanged(int percent);
    // A load that failed, with the engine's error domain, code and description, and the address
    // that failed, which the tab then keeps while the error page shows.
    Q_INVOKABLE void viewLoadFailed(
        int errorDomain, int errorCode, const QString &description, const QUrl &failedUrl = {});
    // A page asks for a new window: it becomes a new selected tab of the same window, within the
    // pop-up allowance. The page never gets a window of its own.
    Q_INVOKABLE bool viewNewWindowRequested(const QUrl &requested, bool userInitiated);
    // A page's alert, confirm, prompt or before-unload dialog request.
    Q_INVOKABLE void viewDialogRequested(QObject *request, QWindow *window);

Q_SIGNALS:
    void titleChanged();
    void urlChanged();
    // The address changed, or the bookmark list did.
    void bookmarkedChanged();
    void canGoBackChanged();
    void canGoForwardChanged();
    void isLoadingChanged();
    void progressChanged();
    void showsStartPageChanged();
    void viewChanged();

private:
    void setUrl(const QUrl &url);
    void setTitle(const QString &title);
    void armTimeout();
    void disarmTimeout();
    void showError(const QString &description, const QUrl &address);

    const QString m_id;
    QPointer<BrowserModel> m_owner;
    std::unique_ptr<WebPage> m_page;
    QPointer<QObject> m_view;
    QUrl m_pending;
    QString m_title;
    QUrl m_url;
    QUrl m_pageUrl; // what the view shows, also under the start page
    QString m_pageTitle; // the title the view last reported, also under the start page
    QUrl m_failedAddress; // while the error page shows: the address that failed
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    bool m_isLoading = false;
    double m_progress = 0;
    bool m_showsStartPage = true;
    bool m_committed = false;
    int m_popupsWithoutGesture = 0;
    Scheduler::TaskId m_timeout = 0;
};
