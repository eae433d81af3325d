// The players' view on a phone: the console sends every card whenever one
// changes; the page shows them and connects again by itself after a drop.
"use strict";
(function () {
  var estado = document.getElementById("conexion");
  var espera = 500;
  var ultimo = "";

  function direccionCanal() {
    var base = location.pathname.replace(/[^\/]*$/, "");
    if (base.charAt(base.length - 1) !== "/") base += "/";
    return (location.protocol === "https:" ? "wss://" : "ws://") + location.host + base + "canal";
  }

  function linea(clase, texto) {
    var d = document.createElement("div");
    d.className = clase;
    d.textContent = texto;
    return d;
  }

  // A description's word wider than its card is made smaller, down to a
  // little over half its size, rather than split; only past that is it split.
  function encajar(d) {
    d.style.fontSize = "";
    d.classList.remove("partida");
    var tamano = parseFloat(getComputedStyle(d).fontSize);
    var menor = tamano * 0.55;
    while (d.scrollWidth > d.clientWidth && tamano > menor) {
      tamano = Math.max(menor, tamano * 0.92);
      d.style.fontSize = tamano + "px";
    }
    if (d.scrollWidth > d.clientWidth) d.classList.add("partida");
  }

  function encajarTodas() {
    Array.prototype.forEach.call(document.querySelectorAll(".tarjeta .descripcion"), encajar);
  }

  function pintar(t) {
    var li = document.getElementById("tarjeta" + t.n);
    if (!li) return;
    var clave = JSON.stringify(t);
    if (li.dataset.clave === clave) return;
    li.dataset.clave = clave;
    while (li.firstChild) li.removeChild(li.firstChild);
    if (t.vacia) {
      li.className = "tarjeta vacia";
      li.setAttribute("aria-label", "Enemigo " + t.n + ": vacío");
      return;
    }
    li.className = "tarjeta " + t.nivel;
    var palabras = [t.descripcion, t.salud].concat(t.condiciones);
    li.setAttribute("aria-label", "Enemigo " + t.n + ": " + palabras.join(", "));
    var descripcion = linea("descripcion", t.descripcion);
    li.appendChild(descripcion);
    li.appendChild(linea("salud", t.salud));
    t.condiciones.forEach(function (c) { li.appendChild(linea("condicion", c)); });
    encajar(descripcion);
  }

  // The order: names and whose turn it is; numbers only when the game master shows them.
  function pintarOrden(lineas) {
    var seccion = document.getElementById("orden");
    var lista = document.getElementById("lineas");
    var turno = document.getElementById("turno");
    if (!lineas || !lineas.length) {
      seccion.hidden = true;
      return;
    }
    seccion.hidden = false;
    while (lista.firstChild) lista.removeChild(lista.firstChild);
    var quien = null;
    lineas.forEach(function (l) {
      var li = document.createElement("li");
      li.className = l.turno ? "turno" : (l.hecha ? "hecha" : "");
      var nombre = document.createElement("span");
      nombre.textContent = (l.turno ? "▶ " : "") + l.nombre;
      li.appendChild(nombre);
      var palabras = [l.nombre];
      if (l.fase) {
        var fase = document.createElement("span");
        fase.className = "fase";
        fase.textContent = l.fase;
        li.appendChild(fase);
        palabras.push(l.fase);
      }
      if (typeof l.iniciativa === "number") {
        var ini = document.createElement("span");
        ini.className = "iniciativa";
        ini.textContent = String(l.iniciativa);
        li.appendChild(ini);
        palabras.push("iniciativa " + l.iniciativa);
      }
      if (l.simultanea) palabras.push("a la vez");
      if (l.turno) { palabras.push("le toca"); quien = l.nombre; }
      else if (l.hecha) palabras.push("ha actuado");
      li.setAttribute("aria-label", palabras.join(", "));
      lista.appendChild(li);
    });
    turno.textContent = quien ? "Le toca a: " + quien : "Todos han actuado";
  }

  function conectar() {
    var ws;
    try {
      ws = new WebSocket(direccionCanal());
    } catch (e) {
      setTimeout(conectar, espera);
      return;
    }
    ws.onopen = function () {
      espera = 500;
      estado.textContent = "Conectado";
      estado.className = "conectado";
    };
    ws.onmessage = function (m) {
      if (m.data === ultimo) return;
      ultimo = m.data;
      var datos;
      try { datos = JSON.parse(m.data); } catch (e) { return; }
      (datos.tarjetas || []).forEach(pintar);
      pintarOrden(datos.orden);
    };
    ws.onclose = function () {
      estado.textContent = "Sin conexión con la consola: volviendo a conectar…";
      estado.className = "conectando";
      setTimeout(conectar, espera);
      espera = Math.min(espera * 2, 5000);
    };
  }

  // Turning the phone changes every card's width.
  window.addEventListener("resize", encajarTodas);
  conectar();
})();
