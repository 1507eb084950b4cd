#pragma once

#include "shared/consultas/Consultas.h"

#include <QList>
#include <QQueue>

// Scripted look-ups for tests: answers are queued in order (a chosen row's fields, or a close), every
// look-up opened is recorded with its set-up. A look-up that finds no queued answer is recorded as
// unexpected (the test fixture fails on it) and answered Cancel.
namespace pellurix {

class ConsultasRoteirizadas : public ApresentadorConsultas {
public:
    struct Registro {
        PedidoConsulta pedido;
        RespostaConsulta resposta;
    };

    // The user chose a row holding these fields (closed with `resultado`, OK by default).
    void escolher(const QVariantMap& campos, int resultado = ResultadoOK);
    void cancelar();
    // From now on the registered forms open for real (still recorded): tests of a look-up form itself.
    void abrirFormulariosRegistrados(bool reais = true) { m_reais = reais; }

    RespostaConsulta abrir(const PedidoConsulta& pedido) override;

    const QList<Registro>& registros() const { return m_registros; }
    const QStringList& inesperadas() const { return m_inesperadas; }
    int respostasPendentes() const { return int(m_respostas.size()); }
    void limpar();

private:
    QQueue<RespostaConsulta> m_respostas;
    QList<Registro> m_registros;
    QStringList m_inesperadas;
    bool m_reais = false;
};

// Installs scripted look-ups for the lifetime of the object and restores the real ones after.
class RoteiroConsultas {
public:
    RoteiroConsultas();
    ~RoteiroConsultas();
    RoteiroConsultas(const RoteiroConsultas&) = delete;
    RoteiroConsultas& operator=(const RoteiroConsultas&) = delete;
    ConsultasRoteirizadas& operator*() { return *m_consultas; }
    ConsultasRoteirizadas* operator->() { return m_consultas; }

private:
    ConsultasRoteirizadas* m_consultas; // owned by the seam
};

} // namespace pellurix
