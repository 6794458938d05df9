// The size a field takes from the column it reads.
#include "platform/db/Field.h"
#include "suite/DeclaredSize.h"

namespace db {

void Field::takeDeclaredSize(std::string_view declaredType) {
    const suite::DeclaredSize d = suite::parseDeclaredSize(declaredType);
    declaredSize_ = d.isText() ? d.length : 0;
    precision_ = d.isNumber() ? d.precision : 0;
    scale_ = d.isNumber() ? d.scale : 0;
}

}  // namespace db
