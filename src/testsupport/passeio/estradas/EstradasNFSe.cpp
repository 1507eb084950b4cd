#include "nfse/tela/OperacoesTelaNFSe.h"
#include "nfse/tela/TelaNFSeModelo.h"
#include "shared/core/Sessao.h"
#include "testsupport/mes/FilialOficina.h"
#include "testsupport/mes/servicos/EstradaServicos.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/Oficina.h"

namespace pellurix::passeio {

namespace {

// A service on its own, for a client the clerk picks.
struct ServicoAvulso {
    QString descricao;
    Decimal valor;
};

std::optional<ServicoAvulso> servicoAvulso(ContextoPasso& c)
{
    const QList<mes::ServicoDaCasa> servicos = mes::servicosComPreco();
    if (servicos.isEmpty())
        return std::nullopt;
    const mes::ServicoDaCasa& s = c.escolher(servicos);
    const int qtde = c.sortear(1, 2);
    return ServicoAvulso { QStringLiteral("%1 x %2").arg(qtde).arg(s.descricao), s.valor * Decimal(qtde) };
}

// The NFS-e screen's new document: mostly a closed order of the workshop recovered ("Recup. OS"; the screen refuses
// one that is open, cancelled or billed already), else a service typed for a client.
Desfecho digitarNFSe(ContextoPasso& c, nfse::TelaNFSeModelo& tela, QString& descricao)
{
    if (c.moeda(70)) {
        const int chave = escolherOrdem(c, { QStringLiteral("F"), QStringLiteral("Q") });
        if (!chave)
            return Desfecho::semAlvo(QStringLiteral("nenhuma O.S. na filial"));
        if (!mes::abrirNFSe(tela) || !tela.Carrega_OS(chave))
            return Desfecho::recusado(QStringLiteral("tela da NFS-e recusou a O.S. %1").arg(chave));
        descricao = tela.documento().descricao;
        return Desfecho::feito({});
    }
    const std::optional<ServicoAvulso> servico = servicoAvulso(c);
    const QList<mes::ClienteDaCasa> tomadores = mes::tomadoresCadastrados();
    if (!servico || tomadores.isEmpty())
        return Desfecho::semAlvo(QStringLiteral("sem serviço com preço ou tomador"));
    if (!mes::digitarNFSe(tela, c.escolher(tomadores).cpfCnpj, servico->descricao, servico->valor))
        return Desfecho::recusado(QStringLiteral("tela da NFS-e recusou o documento"));
    descricao = servico->descricao;
    return Desfecho::feito({});
}

// The NFS-e screen: a new document typed, then "Gravar - F12", sent at once.
Desfecho emitirNFSe(ContextoPasso& c)
{
    nfse::TelaNFSeModelo tela;
    QString descricao;
    if (const Desfecho digitado = digitarNFSe(c, tela, descricao); digitado.tipo != Desfecho::Tipo::Feito)
        return digitado;
    c.encontro();
    nfse::EnvioTelaNFSe envio(tela, mes::janelaNFSeSemTela());
    if (!envio.Enviar(false))
        return Desfecho::recusado(QStringLiteral("NFS-e (\"%1\") não autorizada").arg(descricao));
    return Desfecho::feito(QStringLiteral("NFS-e (\"%1\", %2) autorizada")
                               .arg(descricao, tela.documento().valores.valorServicos.toString(2)));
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
