#pragma once

#include <string>

// Who made the installer and where its links lead, as set when it was built.
namespace bnx {

// The credit line of lblAbout, kept scrambled in the program and assembled on demand.
std::string CreditLine();

std::string AuthorCredit();  // Label2 of the About window
std::string AuthorEmail();   // lblEmail
std::string SiteHost();      // lblWebsite
std::string CheatCode();     // named by the message of a fighter with a high id

// The addresses the link labels open. The site address is checked against the checksum it was built
// with; an altered address gives the empty text, which the front-ends do not open.
std::string CreditLinkTarget();   // lblAbout
std::string WebsiteLinkTarget();  // lblWebsite
std::string EmailLinkTarget();    // lblEmail: "mailto:" and the address

}  // namespace bnx
