#pragma once

#include <QJsonObject>

// The JSON Schema (draft 2020-12) of the exchange file of a whole client, built from the same
// tables that the export and the import use (ExchangeFields). docs/vellox-client.schema.json
// is this schema as a file; a test keeps the two equal.
namespace ExchangeSchema {

QJsonObject Schema();

} // namespace ExchangeSchema
