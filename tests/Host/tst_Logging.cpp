#include "KeloLogging.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// Debug lines name the user's files and folders: every category keeps them to itself unless asked,
// and still shows its warnings.
class TestLogging : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void categoriesHideDebugByDefault_data()
    {
        QTest::addColumn<int>("index");
        const auto all = KeloLogging::all();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all[i]->categoryName()) << i;
    }
    void categoriesHideDebugByDefault()
    {
        QFETCH(int, index);
        const QLoggingCategory *category = KeloLogging::all().at(index);
        QVERIFY(QByteArrayView(category->categoryName()).startsWith("kelo."));
        QVERIFY(!category->isDebugEnabled());
        QVERIFY(category->isWarningEnabled());
        QVERIFY(category->isCriticalEnabled());
    }

    void eachCategoryIsListedOnce()
    {
        QSet<QString> names;
        for (const QLoggingCategory *category : KeloLogging::all())
            names.insert(QString::fromLatin1(category->categoryName()));
        QCOMPARE(qsizetype(names.size()), KeloLogging::all().size());
        // The two that once printed their debug lines, user paths included.
        QVERIFY(names.contains(QStringLiteral("kelo.host.trash")));
        QVERIFY(names.contains(QStringLiteral("kelo.host.settings")));
    }
};

int main(int argc, char **argv)
{
    // The defaults alone: no rules from the environment or a user's qtlogging.ini.
    qunsetenv("QT_LOGGING_RULES");
    qunsetenv("QT_LOGGING_CONF");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", config.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    TestLogging test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Logging.moc"
