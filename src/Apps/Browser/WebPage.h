#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

// What a tab asks of its page. The window's web view stands behind it; tests put a recorder there.
class WebPage
{
public:
    virtual ~WebPage() = default;
    virtual void load(const QUrl &url) = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void loadHtml(const QString &html, const QUrl &baseUrl) = 0;
};

// A web view of the window as a tab's page, called through its meta-object, so the tab stays free
// of the engine's view classes. Calls on a view that has gone do nothing.
class ViewPage final : public WebPage
{
public:
    explicit ViewPage(QObject *view);
    void load(const QUrl &url) override;
    void stop() override;
    void reload() override;
    void back() override;
    void forward() override;
    void loadHtml(const QString &html, const QUrl &baseUrl) override;

private:
    QPointer<QObject> m_view;
};
