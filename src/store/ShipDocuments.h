#pragma once

#include "model/ShipDocument.h"

#include <QString>
#include <QUuid>

#include <QCoroTask>

class AppViewModel;

// The ship's documents with their files. A document's bytes move into the "ship_documents"
// attachment folder when it is stored, and, when signed in, its file is uploaded; taking the file
// off a document or deleting the document removes the local file and, when signed in, the
// uploaded object. Each operation edits the one record through its collection.

void addShipDocument(AppViewModel &store, const ShipDocument &document);
// Replaces the stored document with the same id (nothing without one); uploads again only when
// the edit brought new bytes.
void updateShipDocument(AppViewModel &store, const ShipDocument &document);
void deleteShipDocument(AppViewModel &store, const ShipDocument &document);
// Stores `document`, which no longer names a file, in place of the stored one, then deletes the
// file the stored one named and, when signed in, its uploaded object.
void updateShipDocumentDetachingFile(AppViewModel &store, const ShipDocument &document);
// Deletes the uploaded object of a ship document's file through the store's cloud client; a
// failure is logged, nothing more.
QCoro::Task<> removeShipDocumentObject(AppViewModel &store, QUuid documentID, QString fileName, QString userKey);
