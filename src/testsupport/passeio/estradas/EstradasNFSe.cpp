#include "testsupport/passeio/estradas/GruposEstradas.h"

#include "nfse/tela/OperacoesTelaNFSe.h"
#include "nfse/tela/TelaNFSeModelo.h"
#include "services/CargaOS.h"
#include "shared/core/Sessao.h"
#include "shared/texto/Texto.h"
#include "testsupport/mes/FilialOficina.h"
#include "testsupport/mes/servicos/EstradaServicos.h"
#include "testsupport/passeio/estradas/Oficina.h"

namespace pellurix::passeio {

namespace {

// What the NFS-e bills: the services of a closed order of the workshop, or a service on its own.
struct ServicoFaturado {
    QString descricao;
    Decimal valor;
    QString cpfCnpj; // the order's client when the NFS-e can name him
};

std::optional<ServicoFaturado> servicosDaOrdem(ContextoPasso& c)
{
    const int chave = escolherOrdem(c, { QStringLiteral("F"), QStringLiteral("Q") });
    const std::optional<DocumentoOS> os = chave ? Carrega_Documento_OS(chave) : std::nullopt;
    if (!os)
        return std::nullopt;
    ServicoFaturado s;
    QList<ItemOS> servicos;
    for (const ItemOS& item : os->itens) {
        if (item.servico()) {
            servicos << item;
            s.valor += item.valorTotal();
        }
    }
    if (servicos.isEmpty())
        return std::nullopt;
    s.descricao = mes::descricaoNFSeDaOS(os->numero, servicos);
    s.cpfCnpj = os->cliente.cpfCnpj;
    return s;
}

std::optional<ServicoFaturado> servicoAvulso(ContextoPasso& c)
{
    const QList<mes::ServicoDaCasa> servicos = mes::servicosComPreco();
    if (servicos.isEmpty())
        return std::nullopt;
    const mes::ServicoDaCasa& s = c.escolher(servicos);
    const int qtde = c.sortear(1, 2);
    return ServicoFaturado { QStringLiteral("%1 x %2").arg(qtde).arg(s.descricao), s.valor * Decimal(qtde), {} };
}

// The taker: the order's client when the NFS-e can name him, else a client the clerk picks.
QString tomadorDoServico(ContextoPasso& c, const QString& cpfCnpj)
{
    const QList<mes::ClienteDaCasa> tomadores = mes::tomadoresCadastrados();
    for (const mes::ClienteDaCasa& t : tomadores) {
        if (!cpfCnpj.isEmpty() && Somente_Digitos(t.cpfCnpj) == Somente_Digitos(cpfCnpj))
            return t.cpfCnpj;
    }
    return tomadores.isEmpty() ? QString() : c.escolher(tomadores).cpfCnpj;
}

// The NFS-e screen: a new document typed (mostly an order's services), then "Gravar - F12", sent at once.
Desfecho emitirNFSe(ContextoPasso& c)
{
    std::optional<ServicoFaturado> servico = c.moeda(70) ? servicosDaOrdem(c) : std::nullopt;
    if (!servico)
        servico = servicoAvulso(c);
    const QString tomador = servico ? tomadorDoServico(c, servico->cpfCnpj) : QString();
    if (!servico || tomador.isEmpty())
        return Desfecho::semAlvo(QStringLiteral("sem serviço com preço ou tomador"));
    nfse::TelaNFSeModelo tela;
    if (!mes::digitarNFSe(tela, tomador, servico->descricao, servico->valor))
        return Desfecho::recusado(QStringLiteral("tela da NFS-e recusou o documento"));
    c.encontro();
    nfse::EnvioTelaNFSe envio(tela, mes::janelaNFSeSemTela());
    if (!envio.Enviar(false))
        return Desfecho::recusado(QStringLiteral("NFS-e (\"%1\") não autorizada").arg(servico->descricao));
    return Desfecho::feito(QStringLiteral("NFS-e (\"%1\", %2) autorizada").arg(servico->descricao, servico->valor.toString(2)));
}

// An NFS-e of the workshop loaded on its screen and cancelled ("Cancelar NFS-e", then the reason of the panel):
// mostly an authorised one, sometimes any (the screen refuses a cancelled or pending one).
Desfecho cancelarNFSe(ContextoPasso& c)
{
    const QString autorizadas = c.moeda(85) ? QStringLiteral(" and N.STATUS_T1C44 = 'A'") : QString();
    const int chave = c.escolherChave(QStringLiteral("select N.CHAVE_TABELA_T1C1 from VEN_NFS_T1 N join VEN_BASIC VB "
                                                     "on VB.CHAVE_TABELA = N.CHAVE_TABELA_T1C1 where VB.FILIAL = ?")
            + autorizadas + QStringLiteral(" order by N.CHAVE_TABELA_T1C1"),
        { sessao().iCodigoFilial });
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhuma NFS-e na filial"));
    nfse::TelaNFSeModelo tela;
    if (!tela.Verifica_UF_Emitente() || !tela.Verifica_Configuracao_Abertura() || !tela.Prepara_Nova_NFSe())
        return Desfecho::recusado(QStringLiteral("tela da NFS-e não abriu"));
    tela.Carrega_NFSe(chave);
    bool painel = false;
    nfse::JanelaEnvioNFSe janela = mes::janelaNFSeSemTela();
    janela.mostrarMotivosCancelamento = [&painel] { painel = true; };
    nfse::OperacoesTelaNFSe operacoes(tela, janela);
    c.encontro();
    operacoes.Cancelar();
    if (!painel)
        return Desfecho::recusado(QStringLiteral("NFS-e %1 sem cancelamento a pedir").arg(chave));
    const int motivo = c.moeda(50) ? nfse::kMotivoServicoNaoPrestado : nfse::kMotivoDuplicidade;
    if (!operacoes.Cancela_NFSe(motivo))
        return Desfecho::recusado(QStringLiteral("NFS-e %1 não cancelada").arg(chave));
    return Desfecho::feito(QStringLiteral("NFS-e %1 cancelada (motivo %2)").arg(chave).arg(motivo));
}

} // namespace

QList<Estrada> estradasDaNFSe()
{
    return { { QStringLiteral("nfse.emitir"), mes::kFilialOficina, emitirNFSe },
        { QStringLiteral("nfse.cancelar"), mes::kFilialOficina, cancelarNFSe } };
}

} // namespace pellurix::passeio
