#include "JsonTestSupport.h"

namespace JsonTest {

QStringList keysInOrder(const QByteArray &objectJson)
{
    // Walks the top level of one object: a key is a string directly after '{' or a top-level ','.
    QStringList keys;
    int depth = 0;
    bool inString = false;
    bool expectKey = false;
    QByteArray current;
    for (qsizetype i = 0; i < objectJson.size(); ++i) {
        const char c = objectJson[i];
        if (inString) {
            if (c == '\\') {
                current.append(c);
                current.append(objectJson[++i]);
                continue;
            }
            if (c == '"') {
                inString = false;
                if (expectKey) {
                    keys.append(QString::fromUtf8(current));
                    expectKey = false;
                }
                continue;
            }
            current.append(c);
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            current.clear();
            break;
        case '{':
        case '[':
            ++depth;
            expectKey = depth == 1 && c == '{';
            break;
        case '}':
        case ']': --depth; break;
        case ',': expectKey = depth == 1; break;
        default: break;
        }
    }
    return keys;
}

QJsonObject object(const char *json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    Q_ASSERT_X(error.error == QJsonParseError::NoError, "JsonTest::object", json);
    return doc.object();
}

} // namespace JsonTest
