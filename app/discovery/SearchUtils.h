#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <mutex>

class OnvifTool;
class QComboBox;
class QzSearch;

// Runs both searches on the search thread and merges their results by IP address.
class SearchUtils : public QObject {
    Q_OBJECT
public:
    explicit SearchUtils(QObject* parent = nullptr);
    ~SearchUtils() override;

    // The merged device texts of the last search; read after done(), from any thread.
    QStringList resultList() const;
    // Fills localAddresses and appends the same texts to combo. GUI thread, before the move.
    void fillLocalAddresses(QComboBox* combo);
    QString textSearchRawText() const;

    QStringList localAddresses;

public slots:
    // One search from the local address ip; type is not read, both protocols always run.
    void Search(QString ip, int type);

signals:
    void done();
    void setObjectResult(bool state);

private:
    QzSearch* m_textSearch = nullptr;
    OnvifTool* m_onvif = nullptr;
    QString m_currentAddress;
    mutable std::mutex m_resultMutex;  // the list is written on the search thread, read on the GUI thread
    QStringList m_resultList;
};
