#pragma once
// The debug lines of one logging category (Tag::category) in the order they happen, from every thread.
// Debug lines of other categories are dropped; warnings and worse go on to the handler before.

#include <QStringList>
#include <QtGlobal>

#include "LineCollector.h"

// Install it in initTestCase: QTest sets its own message handler when it starts.
template <typename Tag>
class CategoryLog : public LineCollector<Tag, QString> {
    using Collector = LineCollector<Tag, QString>;

public:
    CategoryLog() {
        Collector::clear();
        s_previous = qInstallMessageHandler(&CategoryLog::handle);
    }
    ~CategoryLog() { qInstallMessageHandler(s_previous); }
    CategoryLog(const CategoryLog&) = delete;
    CategoryLog& operator=(const CategoryLog&) = delete;

    static QStringList lines() {
        const std::vector<QString> all = Collector::lines();
        return QStringList(all.begin(), all.end());
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type != QtDebugMsg) {
            if (s_previous) s_previous(type, context, text);
        } else if (qstrcmp(context.category, Tag::category) == 0) {
            Collector::note(text);
        }
    }

    static inline QtMessageHandler s_previous = nullptr;
};
