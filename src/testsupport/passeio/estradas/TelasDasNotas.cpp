#include "testsupport/passeio/estradas/TelasDasNotas.h"

#include "nfe/entry/RecuperacaoPedidosNF.h"
#include "shared/consultas/Consultas.h"
#include "shared/consultas/ConsultasRoteirizadas.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/vendas/SelecaoDocumento.h"

namespace pellurix::passeio {

namespace {

const QString kConsultaPedidos = QStringLiteral("TF_Cons_VenOrca");
const QString kPrefixoCampo = QStringLiteral("TabVen_BasicCons");

// The number the picker is typed with while a PedidoEscolhidoNaConsulta lives; empty: the picker closes unchosen.
QString& numeroDigitado()
{
    static QString numero;
    return numero;
}

// The order consultation as the NF-e form's picker: the number typed, the row chosen with OK (the marks of an earlier
// consultation removed, as the screen does when it opens). The fields are the ones the pickers read.
class ConsultaComNumeroDigitado : public FormularioConsulta {
public:
    void ajustar(const QVariantMap&) override { }

    int executar() override
    {
        EscolhaDocumento& escolha = escolhaDocumento();
        for (int& chave : escolha.aChavesMarcadas)
            chave = 0;
        m_linha = linhaDaConsultaDePedidos(numeroDigitado());
        if (!m_linha)
            return ResultadoCancelar;
        escolha.iFilialDocEscolhido = m_linha->filial;
        escolha.sTipoDocEscolhido = m_linha->tipoDoc;
        escolha.iChaveDocEscolhido = m_linha->chave;
        escolha.bDocumentoEscolhido = true;
        return ResultadoOK;
    }

    QVariant campo(const QString& nome) const override
    {
        if (!m_linha || !nome.startsWith(kPrefixoCampo))
            return {};
        return Campo_Consulta_Venda(*m_linha, nome.mid(kPrefixoCampo.size()));
    }

private:
    std::optional<LinhaConsultaVenda> m_linha;
};

// The test's scripted look-ups, when they are the ones installed: they open the registered forms meanwhile.
ConsultasRoteirizadas* consultasRoteirizadas()
{
    return dynamic_cast<ConsultasRoteirizadas*>(&apresentadorConsultas());
}

} // namespace

QString numeroDoPedido(qint64 chave)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT NR_PED_ORC_OS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave })
        .toString()
        .trimmed();
}

std::optional<LinhaConsultaVenda> linhaDaConsultaDePedidos(const QString& numero)
{
    if (numero.isEmpty())
        return std::nullopt;
    FiltroConsultaVendas filtro;
    filtro.filial = sessao().iCodigoFilial;
    filtro.todosPeriodos = true;
    filtro.pesquisa = numero;
    for (const LinhaConsultaVenda& l : Consulta_Local(filtro)) {
        if (l.numero == numero)
            return l;
    }
    return std::nullopt;
}

PedidoEscolhidoNaConsulta::PedidoEscolhidoNaConsulta(const QString& numero)
{
    numeroDigitado() = numero;
    registrarFormularioConsulta(kConsultaPedidos, [] { return std::make_unique<ConsultaComNumeroDigitado>(); });
    if (ConsultasRoteirizadas* roteiro = consultasRoteirizadas())
        roteiro->abrirFormulariosRegistrados(true);
    nfe::definirEscolhaTipoDocumentoNF([] { return QStringLiteral("PED"); });
}

PedidoEscolhidoNaConsulta::~PedidoEscolhidoNaConsulta()
{
    nfe::definirEscolhaTipoDocumentoNF({});
    if (ConsultasRoteirizadas* roteiro = consultasRoteirizadas())
        roteiro->abrirFormulariosRegistrados(false);
    numeroDigitado().clear();
}

} // namespace pellurix::passeio
