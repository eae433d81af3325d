#pragma once
// Runs a piece of a test as an ordinary user. The tests run as root, whom
// neither a read-only folder nor a file's owner stops; a forked child that
// gives up root for "nobody" meets them as a user does.
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace quelvard::prueba {

struct Usuario {
    uid_t uid;
    gid_t gid;
};

// The user a test runs its ordinary-user part as: nobody when the test runs as
// root, itself otherwise; false when root finds no "nobody".
inline bool usuarioCorriente(Usuario& u) {
    if (::geteuid() != 0) {
        u = {::geteuid(), ::getegid()};
        return true;
    }
    const passwd* p = ::getpwnam("nobody");
    if (p == nullptr) return false;
    u = {p->pw_uid, p->pw_gid};
    return true;
}

// Runs `f` as `u` (in a child process when that means giving up root) and
// returns what it returned; -1 when the child could not become `u` or died.
inline int comoUsuario(const Usuario& u, const std::function<int()>& f) {
    if (::geteuid() != 0) return f();
    const pid_t hijo = ::fork();
    if (hijo < 0) return -1;
    if (hijo == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(u.gid) != 0 || ::setuid(u.uid) != 0) ::_exit(255);
        ::_exit(f() & 0xFF);
    }
    int estado = 0;
    if (::waitpid(hijo, &estado, 0) != hijo || !WIFEXITED(estado)) return -1;
    const int codigo = WEXITSTATUS(estado);
    return codigo == 255 ? -1 : codigo;
}

}  // namespace quelvard::prueba
