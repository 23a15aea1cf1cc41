// Feeds arbitrary requests to the backend's HTTP handling in process, over a socket pair and a
// temporary SQLite store: the first byte picks the route (or sends the rest as raw HTTP), the
// rest is the body. Aborts when an answer is not an error answer or a success in JSON, or when
// bad input gets a 5xx.

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "common/room_tickets/RoomTicket.h"
#include "fuzz/FuzzCheck.h"
#include "services/backend/BackendServer.h"
#include "services/backend/ServerLog.h"
#include "services/backend/ServiceError.h"
#include "services/backend/SqliteDatabase.h"
#include "services/backend/Store.h"
#include "services/backend/TitleConfig.h"

namespace {

using namespace services::backend;

constexpr const char* ROUTES[] = {
    "/v1/device/code",
    "/v1/login/code",
    "/v1/login/custom",
    "/v1/title-data",
    "/v1/profile",
    "/v1/profile/display-name",
    "/v1/accounts/lookup",
    "/v1/user-data/get",
    "/v1/user-data/update",
    "/v1/inventory",
    "/v1/store",
    "/v1/purchase",
    "/v1/currency/add",
    "/v1/currency/subtract",
    "/v1/scripts/receiveItem",
    "/v1/statistics/update",
    "/v1/statistics/get",
    "/v1/leaderboard",
    "/v1/leaderboard/around",
    "/v1/health",
    "/v1/nothing",
    "/v1/logout",
    // Unsigned, these are refused before their body is read; a claim is left out, since a
    // well-formed one waits seconds for a settlement that never comes.
    "/v1/service/matches/settle",
    "/v1/service/matches/record",
};

[[noreturn]] void Fail(const std::string& what, std::string_view answers) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(answers.size()), answers.data());
  fuzz::Require(false, what);
  std::abort();
}

// The shipped configuration with a service key, so the service routes check their signature.
TitleConfig FuzzConfig() {
  TitleConfig config = TitleConfig::Load(std::filesystem::path(NINJA_FUZZ_ASSET_DIR) / "config" / "title.json",
                                         std::filesystem::path(NINJA_FUZZ_ASSET_DIR) / "config" / "deployment.json");
  config.serviceKey = room_tickets::ParseTicketKey(room_tickets::NewTicketKeyText());
  return config;
}

struct Fixture {
  TitleConfig config = FuzzConfig();
  SqliteDatabase database{fuzz::ScratchFolder::Get() / "backend.sqlite"};
  Store store{database, config};
  BackendServer server{store, {}};
  std::string ticket;

  Fixture() {
    ServerLog::SetSink([](bool, std::string_view) {});
    store.Prepare();
  }
  // A live ticket (a fuzzed logout may have ended the last one).
  const std::string& Ticket() {
    if (ticket.empty() || !store.SessionAccount(ticket)) ticket = store.SignInWithCustomId("fuzz", true).sessionTicket;
    return ticket;
  }

  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }
};

// Checks every answer in `answers`: HTTP, a JSON object body, an error answer whose kind has
// the answer's status, and no 5xx.
void CheckAnswers(std::string_view answers) {
  std::size_t at = 0;
  while (at < answers.size()) {
    const std::string_view rest = answers.substr(at);
    if (rest.substr(0, 9) != "HTTP/1.1 ") Fail("not an HTTP answer", rest);
    const int status = std::atoi(std::string(rest.substr(9, 3)).c_str());
    const std::size_t end = rest.find("\r\n\r\n");
    if (status == 100 && end != std::string_view::npos) {  // the interim answer to "Expect: 100-continue"
      at += end + 4;
      continue;
    }
    const std::size_t length = rest.find("Content-Length: ");
    if (end == std::string_view::npos || length == std::string_view::npos || length > end) Fail("no body length", rest);
    const auto size =
        static_cast<std::size_t>(std::strtoull(std::string(rest.substr(length + 16, 12)).c_str(), nullptr, 10));
    if (end + 4 + size > rest.size()) Fail("a cut answer", rest);
    const std::string_view body = rest.substr(end + 4, size);
    if (status >= 500) Fail("a server error for a request", rest);
    // A client that accepts compression may get the JSON compressed.
    const std::size_t encoding = rest.find("Content-Encoding: ");
    if (encoding != std::string_view::npos && encoding < end) {
      at += end + 4 + size;
      continue;
    }
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) Fail("a body that is not a JSON object", rest);
    if (status != 200) {
      const auto kind = json.contains("error") && json["error"].is_object() && json["error"].contains("kind") &&
                                json["error"]["kind"].is_string()
                            ? ErrorKindFromWireName(json["error"]["kind"].get<std::string>())
                            : std::nullopt;
      if (!kind || HttpStatus(*kind) != status) Fail("an error answer without its kind", rest);
    }
    at += end + 4 + size;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 256 * 1024) return 0;
  Fixture& fixture = Fixture::Get();
  const std::uint8_t selector = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string request;
  if ((selector & 0x80) != 0) {
    // Raw HTTP: the request line, headers and framing are fuzzed too. HEAD answers have a
    // length but no body, which the check below cannot tell from the next answer.
    if (rest.find("HEAD") != std::string_view::npos) return 0;
    request = rest;
  } else {
    const char* path = ROUTES[selector % std::size(ROUTES)];
    const bool get = (selector & 0x40) != 0;
    request = std::string(get ? "GET " : "POST ") + path + " HTTP/1.1\r\nHost: fuzz\r\n";
    if ((selector & 0x20) == 0) request += "Authorization: Bearer " + fixture.Ticket() + "\r\n";
    request += "Content-Type: application/json\r\nContent-Length: " + std::to_string(rest.size()) + "\r\n\r\n";
    request += rest;
  }

  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) std::abort();
  const int buffer = 4 * 1024 * 1024;
  for (int end : ends) {
    ::setsockopt(end, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof(buffer));
    ::setsockopt(end, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
  }
  if (::write(ends[0], request.data(), request.size()) != static_cast<ssize_t>(request.size())) std::abort();
  ::shutdown(ends[0], SHUT_WR);
  fixture.server.ServeConnection(ends[1]);  // closes its end
  std::string answers;
  char chunk[65536];
  for (ssize_t got; (got = ::read(ends[0], chunk, sizeof(chunk))) > 0;)
    answers.append(chunk, static_cast<std::size_t>(got));
  ::close(ends[0]);
  CheckAnswers(answers);
  return 0;
}
