#pragma once
// The debug lines of one logging category (Tag::category) in the order they happen, from every thread.
// Debug lines of other categories are dropped; warnings and worse go on to the handler before. A null
// Tag::category keeps every message of every category, and still passes warnings and worse on.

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
        if (kept(type, context)) Collector::note(text);
        if (type != QtDebugMsg && s_previous && !platformNotice(text)) s_previous(type, context, text);
    }
    // The test platforms (minimal, offscreen) cannot pass a window's size limits on and say so for
    // every dialog and box shown: the line is theirs, not the program's.
    static bool platformNotice(const QString& text) {
        return text == QLatin1String("This plugin does not support propagateSizeHints()");
    }
    static bool kept(QtMsgType type, const QMessageLogContext& context) {
        if (!Tag::category) return true;
        return type == QtDebugMsg && qstrcmp(context.category, Tag::category) == 0;
    }

    static inline QtMessageHandler s_previous = nullptr;
};
