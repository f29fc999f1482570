#pragma once

// The signed-in user's standing in the account, as the member list last read from the cloud tells
// it: a member; a member whose role this version does not know (read as view only); or no longer a
// member, who keeps seeing this computer's records but is offered nothing that changes one.
enum class MemberStanding { member, unknownRole, ended };
