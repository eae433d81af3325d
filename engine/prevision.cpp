// The preview of the round end.
#include "engine/prevision.h"

#include "engine/consola.h"

namespace quelvard {

// Both sides of the round end are read through this one function, so preverFinDeAsalto can compare
// them with ==. A field added to ValoresAsalto must be filled here or its change goes unseen.
ValoresAsalto valoresAsalto(const TipoEnemigo& e) noexcept {
    ValoresAsalto v;
    v.pv = e.pv;
    v.aturdido = e.asaltosAturdido;
    v.sinParar = e.asaltosSinParar;
    v.debeParar = e.asaltosDebeParar;
    v.muereEn = e.muereEn;
    v.muerto = mostradoMuerto(e);
    return v;
}

PrevisionAsalto preverFinDeAsalto(const TipoGrupo& grupo, const Asalto& asalto) {
    // terminarAsalto changes the group and the counter it is given, so both are copied; the
    // originals stay as the values before.
    TipoGrupo copia = grupo;
    Asalto siguiente = asalto;
    terminarAsalto(copia, siguiente);

    PrevisionAsalto p;
    p.asalto = asalto.getAsalto();
    p.asaltoSiguiente = siguiente.getAsalto();
    for (int n = 1; n <= numEnemigos; ++n) {
        const TipoEnemigo& e = grupo[n];
        if (e.descripcion == marcaVacio) continue;
        const ValoresAsalto antes = valoresAsalto(e);
        // An enemy dead beforehand is left out, so a despues.muerto found in the preview is a
        // death this round end causes.
        if (antes.muerto) continue;
        const ValoresAsalto despues = valoresAsalto(copia[n]);
        // A counter a critical started this round stays as it is: worth saying why.
        const bool retenido = (antes.aturdido > 0 && despues.aturdido == antes.aturdido) ||
                              (antes.sinParar > 0 && despues.sinParar == antes.sinParar) ||
                              (antes.debeParar > 0 && despues.debeParar == antes.debeParar);
        // With stun 2 before and after and nothing else moving, the two sides are equal, yet
        // retenido keeps the enemy in the list.
        if (antes == despues && !retenido) continue;
        p.enemigos.push_back({n, e.descripcion.cadena(), e.hemorragia, antes, despues});
    }
    return p;
}

namespace {

std::string de(std::int64_t a, std::int64_t b) { return "de " + std::to_string(a) + " a " + std::to_string(b); }

// One effect counter: `nombre` while it runs, `fin` when it reaches 0.
void contador(std::vector<std::string>& partes, const char* nombre, const char* fin, std::int32_t antes,
              std::int32_t despues) {
    // A counter that was not running gets no words. From 3 to 2 gives the range, from 1 to 0 gives
    // the text in fin, and from 2 to 2 gives the note that it does not go down.
    if (antes <= 0) return;
    if (despues == antes)
        partes.push_back(std::string(nombre) + " " + std::to_string(antes) + (antes == 1 ? " asalto" : " asaltos") +
                         " (empez\xF3 este asalto: no baja)");
    else if (despues <= 0)
        partes.emplace_back(fin);
    else
        partes.push_back(std::string(nombre) + " " + de(antes, despues) + " asaltos");
}

std::string lineaEnemigo(const PrevisionEnemigo& e) {
    std::vector<std::string> partes;
    const ValoresAsalto& a = e.antes;
    const ValoresAsalto& d = e.despues;
    if (a.pv != d.pv) {
        // Widened first, so that -h cannot overflow even for the lowest 32-bit value. A bleeding
        // of 3 from 10 PV reads as a loss, de 10 a 7; a value of -2 from 5 PV reads as a gain of
        // 2, de 5 a 7.
        const std::int64_t h = e.hemorragia;
        partes.push_back((h > 0 ? "pierde " + std::to_string(h) + " PV por hemorragia ("
                                : "recupera " + std::to_string(-h) + " PV (") +
                         de(a.pv, d.pv) + ")");
    }
    contador(partes, "aturdido", "deja de estar aturdido", a.aturdido, d.aturdido);
    contador(partes, "sin parar", "vuelve a poder parar", a.sinParar, d.sinParar);
    contador(partes, "debe parar", "deja de tener que parar", a.debeParar, d.debeParar);
    if (a.muereEn > 0 && d.muereEn > 0)
        partes.push_back("cuenta atr\xE1s de muerte " + de(a.muereEn, d.muereEn) + " asaltos");
    // The countdown is tested first, so it is the cause named when pv runs out in the same round.
    if (d.muerto) partes.emplace_back(a.muereEn > 0 && d.muereEn == 0 ? "MUERE (se acaba su cuenta atr\xE1s)"
                                                                     : "MUERE (se queda sin PV)");

    std::string t = "Enemigo " + std::to_string(e.ranura) + ", " + e.descripcion + ": ";
    for (std::size_t i = 0; i < partes.size(); ++i) t += (i == 0 ? "" : "; ") + partes[i];
    return t;
}

}  // namespace

TextoW1252 resumenPrevision(const PrevisionAsalto& p, bool conPista) {
    std::string t = "Al terminar el asalto " + std::to_string(p.asalto) + " (empieza el " +
                    std::to_string(p.asaltoSiguiente) + "): ";
    // Returns before the hint, so conPista has no effect when nothing changes.
    if (p.enemigos.empty()) return t + "ning\xFAn enemigo cambia.";
    const std::size_t n = p.enemigos.size();
    t += n == 1 ? std::string("cambia 1 enemigo") : "cambian " + std::to_string(n) + " enemigos";
    std::vector<int> mueren;
    for (const PrevisionEnemigo& e : p.enemigos)
        if (e.despues.muerto) mueren.push_back(e.ranura);
    if (mueren.size() == 1) t += "; muere el enemigo " + std::to_string(mueren.front());
    if (mueren.size() > 1) {
        t += "; mueren los enemigos ";
        // Slots 2, 5 and 7 come out as 2, 5 y 7; two slots are joined by the y alone.
        for (std::size_t i = 0; i < mueren.size(); ++i)
            t += (i == 0 ? "" : i + 1 == mueren.size() ? " y " : ", ") + std::to_string(mueren[i]);
    }
    t += '.';
    // The escapes are Windows-1252 bytes. A hex escape takes in every hex digit that follows it,
    // so the next character must not be one; the O here is not.
    if (conPista) t += " Todo, en la pista de \xABOtro Asalto\xBB.";
    return t;
}

std::vector<std::string> textoPrevision(const PrevisionAsalto& p) {
    std::vector<std::string> lineas;
    lineas.push_back("Al terminar el asalto " + std::to_string(p.asalto) + " (empieza el " +
                     std::to_string(p.asaltoSiguiente) + "):");
    if (p.enemigos.empty()) lineas.emplace_back("ning\xFAn enemigo cambia.");
    for (const PrevisionEnemigo& e : p.enemigos) lineas.push_back(lineaEnemigo(e));
    return lineas;
}

}  // namespace quelvard
