/*
 * Raises EDatabaseError, prefixing the message with the component's name when it has one.
 */
#include "db/DatabaseError.h"

#include "vcl/Classes.h"

void DatabaseError(const String& Message, const TComponent* Component) {
  if (Component && !Component->Name().empty()) throw EDatabaseError(Component->Name() + ": " + Message);
  throw EDatabaseError(Message);
}
