/*
 * Maps one parsed command to its store calls, prints the outcome and returns the process's exit
 * code. A ServiceError becomes a line on `err` and code 1; other exceptions go on to the caller.
 * Arguments are read by position, so `line` must hold as many as its command uses.
 */
#include "services/backend/AdminCommands.h"

#include "services/backend/ServiceError.h"

namespace services::backend {

int RunAdminCommand(const ServerCommandLine& line, Store& store, std::ostream& out, std::ostream& err) {
  using C = ServerCommandLine::Command;
  const auto& args = line.arguments;
  try {
    switch (line.command) {
      case C::CreateSentinel:
        store.EnsureSentinel();  // Prepare has done it too; this states it
        out << "sentinel account ready\n";
        return 0;
      case C::Inspect:
        out << store.Inspect(args[0]).dump(2) << "\n";
        return 0;
      case C::GrantName:
        store.GrantName(args[0], args[1]);
        out << "account " << args[0] << " is named " << args[1] << "\n";
        return 0;
      case C::ReserveName:
        // The first argument is the name and the rest go along as a list, which is empty when the
        // name stands alone.
        store.ReserveName(args[0], {args.begin() + 1, args.end()});
        out << "name " << args[0] << " reserved" << (args.size() > 1 ? "" : " for nobody") << "\n";
        return 0;
      case C::CreateAccount: {
        const std::string id = store.CreateCustomIdAccount(line.customId);
        if (!line.name.empty()) store.GrantName(id, line.name);
        out << id << "\n";
        return 0;
      }
      case C::SetUserData:
        store.UpdateUserData(args[0], {{args[1], args[2]}}, true);
        out << "user data " << args[1] << " of " << args[0] << " set\n";
        return 0;
      // Neither of these is store work, so both drop out to the refusal below.
      case C::Serve:
      case C::Help:
        break;
    }
    err << "not an administration command\n";
    return 1;
  } catch (const ServiceError& error) {
    err << WireName(error.Kind()) << ": " << error.what() << "\n";
    return 1;
  }
}

}  // namespace services::backend
