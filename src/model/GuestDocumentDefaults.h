#pragma once

#include "model/GuestDocument.h"

// Whether a new document of a category starts with an expiry date: passports, licences, visas,
// insurance and watersports certificates expire; medical records, waivers and other papers
// usually do not.
bool expiresByDefault(GuestDocumentCategory category);
