#include "WindowLayerModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

// A stand-in window list: one column of rows with an "id" and a "frame" role, which can be reset
// and moved, as the layer model must survive both.
class Source : public QStandardItemModel
{
public:
    enum { IdRole = Qt::UserRole + 1, FrameRole };
    QHash<int, QByteArray> roleNames() const override { return { { IdRole, "id" }, { FrameRole, "frame" } }; }
    void add(const QString &id, int x)
    {
        auto *item = new QStandardItem;
        item->setData(id, IdRole);
        item->setData(QRect(x, 0, 10, 10), FrameRole);
        appendRow(item);
    }
    int rowOf(const QString &id) const
    {
        for (int r = 0; r < rowCount(); ++r)
            if (item(r)->data(IdRole).toString() == id)
                return r;
        return -1;
    }
};

class TestWindowLayerModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<Source> src;
    std::unique_ptr<WindowLayerModel> layer;
    std::unique_ptr<QAbstractItemModelTester> tester;

    QStringList ids() const
    {
        QStringList out;
        const int role = layer->roleNames().key("id");
        for (int r = 0; r < layer->rowCount(); ++r)
            out << layer->index(r).data(role).toString();
        return out;
    }
    bool closing(const QString &id) const
    {
        const int idRole = layer->roleNames().key("id");
        for (int r = 0; r < layer->rowCount(); ++r)
            if (layer->index(r).data(idRole).toString() == id)
                return layer->index(r).data(layer->closingRole()).toBool();
        return false;
    }
    QRect frame(int row) const { return layer->index(row).data(Source::FrameRole).toRect(); }

private Q_SLOTS:
    void init()
    {
        src = std::make_unique<Source>();
        src->add("a", 1);
        src->add("b", 2);
        src->add("c", 3);
        layer = std::make_unique<WindowLayerModel>();
        tester = std::make_unique<QAbstractItemModelTester>(
            layer.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        layer->setSource(src.get());
    }

    void mirrorsAndForwardsChanges()
    {
        QCOMPARE(ids(), (QStringList { "a", "b", "c" }));
        QSignalSpy changed(layer.get(), &QAbstractItemModel::dataChanged);
        src->item(1)->setData(QRect(50, 0, 10, 10), Source::FrameRole);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(frame(1), QRect(50, 0, 10, 10));
        src->add("d", 4);
        QCOMPARE(ids(), (QStringList { "a", "b", "c", "d" }));
    }

    void closedRowStaysUntilReleased()
    {
        QSignalSpy removed(layer.get(), &QAbstractItemModel::rowsRemoved);
        src->removeRow(1);
        // The closed window keeps its row, and its last frame, while its view leaves.
        QCOMPARE(ids(), (QStringList { "a", "b", "c" }));
        QVERIFY(closing("b"));
        QVERIFY(!closing("a"));
        QCOMPARE(frame(1), QRect(2, 0, 10, 10));
        QCOMPARE(removed.size(), 0);
        // Releasing an open window does nothing; releasing the closed one drops its row.
        layer->releaseClosed("a");
        layer->releaseClosed("nope");
        QCOMPARE(layer->rowCount(), 3);
        layer->releaseClosed("b");
        QCOMPARE(ids(), (QStringList { "a", "c" }));
        QCOMPARE(removed.size(), 1);
        // Rows behind it still read their own window.
        src->item(src->rowOf("c"))->setData(QRect(77, 0, 10, 10), Source::FrameRole);
        QCOMPARE(frame(1), QRect(77, 0, 10, 10));
    }

    void resetAndMoveKeepEverySurvivingRow()
    {
        QSignalSpy resets(layer.get(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(layer.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(layer.get(), &QAbstractItemModel::rowsInserted);

        // A move: the rows stay where they are in the layer and still follow their windows.
        src->moveRow({}, 2, {}, 0);
        QCOMPARE(ids(), (QStringList { "a", "b", "c" }));
        src->item(src->rowOf("a"))->setData(QRect(11, 0, 10, 10), Source::FrameRole);
        QCOMPARE(frame(0), QRect(11, 0, 10, 10));

        // A reset that drops b and adds e: a and c keep their rows, b leaves, e comes in.
        src->clear();
        src->add("c", 3);
        src->add("e", 5);
        src->add("a", 1);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(removed.size(), 0);
        QCOMPARE(ids(), (QStringList { "a", "b", "c", "e" }));
        QVERIFY(closing("b"));
        QVERIFY(!closing("a") && !closing("c") && !closing("e"));
        // Only e is new: a and c, added again after the clear, matched their old rows.
        QCOMPARE(inserted.size(), 1);
    }

    void reopenedWhileLeavingLivesOn()
    {
        src->removeRow(0);
        QVERIFY(closing("a"));
        src->add("a", 9);
        QVERIFY(!closing("a"));
        QCOMPARE(ids(), (QStringList { "a", "b", "c" }));
        QCOMPARE(frame(0), QRect(9, 0, 10, 10));
        layer->releaseClosed("a");
        QCOMPARE(layer->rowCount(), 3);
    }
};

QTEST_GUILESS_MAIN(TestWindowLayerModel)
#include "tst_WindowLayerModel.moc"
