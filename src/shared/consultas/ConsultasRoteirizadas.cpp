/*
 * Stands in for the real look-ups by answering requests from a queue, first in, first out.
 * RoteiroConsultas installs the presenter and removes it at the end of its scope; abrir logs each
 * request with the answer given, whichever branch produced it.
 */
#include "shared/consultas/ConsultasRoteirizadas.h"

#include <cstdio>

namespace pellurix {

void ConsultasRoteirizadas::escolher(const QVariantMap& campos, int resultado)
{
    m_respostas.enqueue(RespostaConsulta { resultado, campos });
}

void ConsultasRoteirizadas::cancelar()
{
    m_respostas.enqueue(RespostaConsulta { ResultadoCancelar, {} });
}

void ConsultasRoteirizadas::limpar()
{
    // The switch to real forms is not reset here; it stays as last set.
    m_respostas.clear();
    m_registros.clear();
    m_inesperadas.clear();
}

RespostaConsulta ConsultasRoteirizadas::abrir(const PedidoConsulta& pedido)
{
    RespostaConsulta resposta;
    if (m_reais) {
        // Going through Abre_Consulta would lead straight back to this presenter without end.
        resposta = Abre_Consulta_Registrada(pedido);
    } else if (m_respostas.isEmpty()) {
        m_inesperadas << pedido.formulario;
        std::fprintf(stderr, "consulta sem resposta preparada: %s\n", qPrintable(pedido.formulario));
    } else {
        const RespostaConsulta roteiro = m_respostas.dequeue();
        resposta.resultado = roteiro.resultado;
        // As a real form would: only the fields asked, and only when the look-up was not cancelled.
        if (resposta.resultado != ResultadoCancelar) {
            for (const QString& nome : pedido.campos)
                resposta.campos.insert(nome, roteiro.campos.value(nome));
        }
    }
    m_registros << Registro { pedido, resposta };
    return resposta;
}

RoteiroConsultas::RoteiroConsultas()
{
    auto consultas = std::make_unique<ConsultasRoteirizadas>();
    // The pointer is taken before ownership moves away, and is valid only while this presenter
    // stays installed.
    m_consultas = consultas.get();
    definirApresentadorConsultas(std::move(consultas));
}

RoteiroConsultas::~RoteiroConsultas()
{
    definirApresentadorConsultas(nullptr);
}

} // namespace pellurix
