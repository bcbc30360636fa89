#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "store/StoreTransaction.h"

class CAdoDatabase;
struct BatchValues;
enum class BatchStep;

// Many changes of the catalogue as one: channels, sections and sites added, sites given
// new click counts, moved or deleted, all in one transaction that is synced once when it
// commits, on either engine. Each step runs at once and an add returns the new record's
// ID, so that what follows can file under it; nothing reaches the catalogue before Commit,
// and a batch that goes without Commit (an importer cancelled, an exception) leaves the
// catalogue as it was.
//
// A step that fails rolls the whole batch back and is reported once, with the store's
// message for its kind (an add "插入失败", a change "写入失败", a deletion "删除失败");
// every later step and Commit then return failure without a word.
//
//     CatalogueBatch batch(store);
//     const qint64 channel = batch.AddChannel("新闻");
//     const qint64 section = batch.AddSection(channel, "国内");
//     batch.AddSite(channel, section, "人民网", "http://www.people.com.cn/");
//     if (!batch.Commit()) return;  // reported already; nothing was written
class CatalogueBatch {
public:
    explicit CatalogueBatch(CAdoDatabase& store);
    ~CatalogueBatch();

    CatalogueBatch(const CatalogueBatch&) = delete;
    CatalogueBatch& operator=(const CatalogueBatch&) = delete;

    // Began, and no step has failed yet.
    bool IsOpen() const { return m_transaction.IsActive(); }

    // The new record's ID; 0 when the batch is not open or the step failed. Texts are
    // stored as the record operations store them (an empty one as two spaces).
    qint64 AddChannel(const QString& name);
    qint64 AddSection(qint64 channelId, const QString& name);
    qint64 AddSite(qint64 channelId, qint64 sectionId, const QString& name, const QString& address,
                   int clicks = 0);

    // Steps on a site by its ID (the ID AddSite returned, or a site row's). True when the
    // site was changed; false without a word when there is no such site, and false when
    // the batch is not open or the step failed (reported).
    bool SetClicks(qint64 siteId, int clicks);
    bool MoveSite(qint64 siteId, qint64 channelId, qint64 sectionId);
    // The site's address (a moved site's new one); the name and clicks stay.
    bool SetAddress(qint64 siteId, const QString& address);
    // Deletes every site of the list; IDs of sites that do not exist are passed over.
    bool DeleteSites(const QList<qint64>& siteIds);

    // Records put back exactly as they stood (undo and redo): a channel or section with its
    // own ID, texts as given (no blanks for an empty one), "一级ID" and "二级ID" as the texts
    // they held. True when a record was written; PutSite gives the site's new row number (0 on
    // failure). The Set and Delete steps are false without a word when there is no such record.
    bool PutChannel(qint64 id, const QString& name);
    bool PutSection(qint64 id, const QString& name, const QString& channelText);
    // storedClicks: the count as it was stored (a null text for NULL), written in place of
    // clicks on a file; a server column holds the number.
    qint64 PutSite(const QString& channelText, const QString& sectionText, const QString& name,
                   const QString& address, int clicks,
                   const std::optional<QString>& storedClicks = std::nullopt);
    bool SetChannel(qint64 id, const QString& name);
    bool SetSection(qint64 id, const QString& name, const QString& channelText);
    bool SetSite(qint64 siteId, const QString& channelText, const QString& sectionText,
                 const QString& name, const QString& address, int clicks,
                 const std::optional<QString>& storedClicks = std::nullopt);
    bool DeleteChannel(qint64 id);
    bool DeleteSection(qint64 id);

    // Makes every step durable with one sync. False when the batch is not open (a failed
    // step said so already) or the commit failed (reported; nothing was written).
    bool Commit();
    // Abandons every step; nothing is reported.
    void Rollback() { m_transaction.Rollback(); }

private:
    // Runs one step on the store's engine; false (reported, rolled back) on failure.
    bool Run(BatchStep step, const BatchValues& values, qint64& id, int& changed);
    // A step that puts back, changes or deletes one record: done when it touched a row.
    bool RunOnRecord(BatchStep step, const BatchValues& values);

    CAdoDatabase& m_store;
    StoreTransaction m_transaction;
};
