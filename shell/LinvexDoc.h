#pragma once

// The document of the single-document window. The catalogue lives in the database, so the
// document holds nothing, is never modified and never saved.
class CLinvexDoc {
public:
    CLinvexDoc() = default;
    virtual ~CLinvexDoc() = default;

    CLinvexDoc(const CLinvexDoc&) = delete;
    CLinvexDoc& operator=(const CLinvexDoc&) = delete;

    virtual void Serialize() {}
    virtual bool OnNewDocument() { return true; }
};
