#include "sales/consultation/AcoesFiscaisConsulta.h"

#include "shared/mensagens/ExibeMsg.h"

namespace pellurix {

namespace {

AcoesFiscaisConsulta& acoes()
{
    static AcoesFiscaisConsulta a;
    return a;
}

} // namespace

void definirAcoesFiscaisConsulta(AcoesFiscaisConsulta a)
{
    acoes() = std::move(a);
}

namespace {

AcoesFiscaisConsulta::Acao* campo(AcoesFiscaisConsulta& a, AcaoFiscal acao)
{
    switch (acao) {
    case AcaoFiscal::ValidarNFCe:
        return &a.validarNFCe;
    case AcaoFiscal::ValidarNFe:
        return &a.validarNFe;
    case AcaoFiscal::CancelarNF:
        return &a.cancelarNF;
    case AcaoFiscal::Inutilizar:
        return &a.inutilizar;
    case AcaoFiscal::ConsultarChave:
        return &a.consultarChave;
    case AcaoFiscal::CancelarNFCeDoPedido:
        return &a.cancelarNFCeDoPedido;
    case AcaoFiscal::InutilizarNFe:
        return &a.inutilizarNFe;
    }
    return nullptr;
}

} // namespace

void definirAcaoFiscal(AcaoFiscal acao, AcoesFiscaisConsulta::Acao funcao)
{
    if (AcoesFiscaisConsulta::Acao* a = campo(acoes(), acao))
        *a = std::move(funcao);
}

bool Executa_Acao_Fiscal(AcaoFiscal acao, const LinhaConsultaVenda& linha, QStringList& andamento)
{
    const AcoesFiscaisConsulta& a = acoes();
    const AcoesFiscaisConsulta::Acao* escolhida = nullptr;
    QString nome;
    switch (acao) {
    case AcaoFiscal::ValidarNFCe:
        escolhida = &a.validarNFCe;
        nome = QStringLiteral("A emissão da NFC-e");
        break;
    case AcaoFiscal::ValidarNFe:
        escolhida = &a.validarNFe;
        nome = QStringLiteral("A NF-e a partir do pedido");
        break;
    case AcaoFiscal::CancelarNF:
    case AcaoFiscal::CancelarNFCeDoPedido:
        escolhida = acao == AcaoFiscal::CancelarNF ? &a.cancelarNF : &a.cancelarNFCeDoPedido;
        nome = QStringLiteral("O cancelamento do documento fiscal");
        break;
    case AcaoFiscal::Inutilizar:
    case AcaoFiscal::InutilizarNFe:
        escolhida = acao == AcaoFiscal::Inutilizar ? &a.inutilizar : &a.inutilizarNFe;
        nome = QStringLiteral("A inutilização de numeração");
        break;
    case AcaoFiscal::ConsultarChave:
        escolhida = &a.consultarChave;
        nome = QStringLiteral("A consulta pela chave de acesso");
        break;
    }
    if (!escolhida || !*escolhida) {
        ExibeMsg(nome + QStringLiteral(" não está disponível nesta instalação."), QStringLiteral("Consultar pedidos"),
            MsgAviso);
        return false;
    }
    return (*escolhida)(linha, andamento);
}

} // namespace pellurix
