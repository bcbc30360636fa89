#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

#include "find/FlatArray.h"

// Every site of the catalogue in memory, for finding as the user types: names and addresses
// folded once (FoldedText.h), the readings of every character of a name, the click counts
// and what the site list needs to act on a row. A query touches no database.
//
// Sites live in slots, numbered in the order they were added; a slot keeps its number while
// the index lives (a removed site leaves its slot empty), so a list of found slots stays
// valid across changes. The list order is most-clicked first; sites with equal counts keep
// the order in which they came.
//
// A query is words parted by blanks, all of which must match (AND). A word matches a site
// when its name or address contains it, or when, from any character of the name on, it
// spells the readings of consecutive characters: whole syllables, the last possibly cut
// short, or initials ("zh", "ch", "sh" count as initials too); Latin letters and digits
// spell themselves, blanks and punctuation are passed over. A character with several
// readings matches by any of them.
class QuickFindIndex {
public:
    using Slot = quint32;

    struct SiteView {
        qint64 id = 0;  // the record's own identity in the catalogue
        QStringView channelId;
        QStringView sectionId;
        QStringView name;
        QStringView address;
        int clicks = 0;
    };

    QuickFindIndex();

    void Clear();
    // A whole catalogue read: between the two, added sites are put in list order only at
    // the end, in one sort; EndLoad also gives back the room reserved beyond what they use.
    void BeginLoad();
    void EndLoad();

    // Adds a site; in the list it comes after every site with as many clicks or more.
    Slot Add(const SiteView& site);
    // The same with the texts in UTF-8, as the catalogue file holds them.
    Slot AddUtf8(qint64 id, QByteArrayView channelId, QByteArrayView sectionId, QByteArrayView name,
                 QByteArrayView address, int clicks);
    // AddUtf8 in two halves, for a whole catalogue read only: the name, and the rest of the
    // site. The halves keep apart what they write, so that two threads may add them at once,
    // each half of every site in the same order; EndLoad comes after both are done.
    void AddNameUtf8(QByteArrayView name);
    void AddSiteUtf8(qint64 id, QByteArrayView channelId, QByteArrayView sectionId,
                     QByteArrayView address, int clicks);
    // A new name and address; the click count, the IDs and the place in the list stay.
    void SetText(Slot slot, QStringView name, QStringView address);
    // A new click count; the site moves to its place in the list.
    void SetClicks(Slot slot, int clicks);
    void Remove(Slot slot);

    // The live sites, in list order.
    const std::vector<Slot>& Order() const { return m_order; }
    qsizetype Count() const { return qsizetype(m_order.size()); }
    bool IsLive(Slot slot) const;
    // The first live site in list order with this name and address and, unless they are
    // empty, these IDs; -1 when there is none.
    qint64 FirstMatching(QStringView channelId, QStringView sectionId, QStringView name,
                         QStringView address) const;
    // Every live site with this address.
    std::vector<Slot> WithAddress(QStringView address) const;

    qint64 Id(Slot slot) const { return m_ids[slot]; }
    QStringView Name(Slot slot) const;
    QStringView Address(Slot slot) const;
    QString ChannelId(Slot slot) const { return IdText(m_channelRefs[slot]); }
    QString SectionId(Slot slot) const { return IdText(m_sectionRefs[slot]); }
    int Clicks(Slot slot) const { return m_clicks[slot]; }

    // The live sites that match the text, in list order; none for a text without words.
    std::vector<Slot> Find(QStringView text) const;
    // The same by text alone: the live sites whose name or address contains every word.
    std::vector<Slot> FindText(QStringView text) const;

    // Bytes held by the index's own arrays.
    qsizetype MemoryBytes() const;

private:
    using Bits = std::vector<quint64>;
    class Word;

    // An ID as the program writes it (decimal digits, no leading zero) is kept as its
    // number; any other text once in m_idTexts, referred to with the top bit set.
    quint32 IdRef(QStringView text);
    quint32 IdRef(QByteArrayView text);
    QString IdText(quint32 ref) const;
    Slot AddSlot(qint64 id, quint32 channelRef, quint32 sectionRef, int clicks);
    void AppendText(QStringView name, QStringView address);
    void FinishName(std::size_t at);
    void FinishAddress(std::size_t at);
    void PlaceInOrder(Slot slot);
    std::vector<Slot> FindWords(QStringView text, bool byReadings) const;
    // Marks in hits the candidates among slots [first, last) whose name or address holds the
    // word; first is a multiple of 64.
    void MatchText(QStringView word, const Bits& candidates, Bits& hits, std::size_t first,
                   std::size_t last) const;

    FlatArray<qint64> m_ids;
    FlatArray<quint32> m_channelRefs;
    FlatArray<quint32> m_sectionRefs;
    FlatArray<int> m_clicks;
    // Names one after another, each followed by a NUL; m_nameStarts[slot] is where the name
    // of the slot begins and m_nameStarts[slot + 1] - 1 where it ends. The folded names and
    // the reading lists line up with the names unit for unit. Addresses alike, unfolded.
    FlatArray<char16_t> m_names;
    FlatArray<char16_t> m_foldedNames;
    FlatArray<quint16> m_readings;
    FlatArray<quint32> m_nameStarts;
    FlatArray<char16_t> m_addresses;
    FlatArray<quint32> m_addressStarts;
    // The folded names and addresses once more in UTF-8, each followed by a NUL, for the
    // search by text: one byte scan, over half the bytes for addresses, which are mostly
    // ASCII. A lone surrogate is written as the three bytes of its code point.
    FlatArray<char> m_nameBytes;
    FlatArray<quint32> m_nameByteStarts;
    FlatArray<char> m_addressBytes;
    FlatArray<quint32> m_addressByteStarts;
    // Bit n for a name with a character read with the initial 'a' + n or the Latin letter
    // itself; bit 26 for a digit.
    FlatArray<quint32> m_initials;
    Bits m_live;
    std::vector<Slot> m_order;
    bool m_bLoading = false;
    // Channel and section IDs as the catalogue spells them, each kept once.
    QStringList m_idTexts;
    QHash<QString, quint32> m_idRefs;
};
