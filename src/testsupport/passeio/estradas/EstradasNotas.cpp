#include "nfce/CancelamentoNFCe.h"
#include "nfce/CancelamentoNFe.h"
#include "nfce/ConsultaNFe.h"
#include "nfce/EnvioGerenciadorNFCe.h"
#include "nfce/GerenciadorNFCe.h"
#include "nfe/emission/CancelamentoNFe.h"
#include "sales/consultation/AcoesFiscaisConsulta.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/conclusao/ConcluiPedido.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/tables/AberturaMesa.h"
#include "sales/tables/FechamentoMesa.h"
#include "sales/tables/Mesas.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/sistema/EscolhaArquivo.h"
#include "testsupport/mes/InstalacaoLoja.h"
#include "testsupport/mes/mesas/EstradaMesas.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/NotasDoPasseio.h"

#include <QDir>
#include <QSqlQuery>

namespace pellurix::passeio {

namespace {

// ---- Tables -------------------------------------------------------------------------------------------------

// A table of the branch closed and paid: one of the open tables (another workstation's, met there) or a new one
// opened on a free number; the waiter serves it, the cashier closes it ("Fechar Mesa"), takes the bill on its sale
// and concludes the sale, whose output is the NFC-e the installation's settings ask for.
Desfecho fecharMesa(ContextoPasso& c)
{
    const int filial = sessao().iCodigoFilial;
    const QList<MesaAberta> abertas = Lista_Mesas_Abertas(filial);
    MesaAbertaAgora mesa;
    if (!abertas.isEmpty() && c.moeda(40)) {
        const MesaAberta& aberta = c.escolher(abertas);
        mesa = { aberta.chave, aberta.numero, aberta.mesa };
    } else {
        const QString garcon = mes::Garcon_Da_Casa();
        if (garcon.isEmpty())
            return Desfecho::semAlvo(QStringLiteral("nenhum garçom"));
        const auto aberta = Abre_Mesa({ mes::Mesa_Livre(filial), garcon }, filial);
        if (!aberta)
            return Desfecho::recusado(QStringLiteral("mesa não aberta"));
        mesa = *aberta;
    }
    QList<mes::ProdutoMesa> produtos = mes::Produtos_Serviveis(filial);
    mes::Serve_Mesa(mesa.chave, produtos, c.sorteio(), c.sortear(1, 3));
    const QString qual = QStringLiteral("mesa %1 (pedido %2)").arg(mesa.mesa, mesa.numero);
    if (!Confirma_Fechamento_Mesa(mesa.chave))
        return Desfecho::recusado(qual + QStringLiteral(" não fechada"));
    DocumentoPedido venda;
    if (!AlterarFromMesa(venda, mesa.chave, mesa.numero))
        return Desfecho::recusado(qual + QStringLiteral(" não reaberta para a venda"));
    Decimal troco;
    if (!mes::Paga_Mesa(venda, c.sorteio(), c.data(), troco))
        return Desfecho::recusado(qual + QStringLiteral(": pagamento não aceito"));
    c.encontro();
    const ResultadoConclusao r = BtnConcluirClick(venda);
    if (r.chave != mesa.chave)
        return Desfecho::recusado(qual + QStringLiteral(": venda não concluída"));
    return Desfecho::feito(qual + QStringLiteral(" paga; saídas: ") + r.saidas.join(QStringLiteral(", ")));
}

} // namespace

QList<Estrada> estradasDeNotas()
{
    return estradasDaNFCe() + estradasDaNFe() + QList<Estrada> { { QStringLiteral("mesa.fechar"), 1, fecharMesa } };
}

QString prepararEstacaoDasNotas(const QString& pastaMes)
{
    // The NFC-e manager's send, and the consultation's cancel buttons, as the windows install them at start.
    Instala_Envio_Gerenciador_NFCe();
    AcoesFiscaisConsulta& acoes = acoesFiscaisConsulta();
    acoes.cancelarNFCePedido = [](const CancelamentoNFCePedido& d, QStringList& andamento) {
        Cancela_NFCe(d.chaveAcesso, d.protocolo, d.justificativa, d.arquivoXml, d.pastaXml, d.chaveNFC, andamento);
    };
    acoes.cancelarNFe = [](int chaveNFe, QStringList& andamento) { return Cancela_NFe(chaveNFe, andamento); };
    // Nobody is at this workstation to pick a file: the open-file dialog closes without a choice.
    definirEscolhaArquivo([](const PedidoEscolhaArquivo&) { return QString(); });
    lembrarTabelaDeServicos(QDir(pastaMes).filePath(QStringLiteral("servicos.ini")));
    // Every workstation finds the NF-e files of the others, as in a shop whose program folder they share.
    return mes::compartilharPastaFiscal(pastaMes, QStringLiteral("NFe"));
}

QStringList acertarNotasIncertas(const QString& pastaMes, const mes::PeersLoja& peers)
{
    QStringList incertas;
    // The coordinator is one more workstation of the shop here: its connections wrote its settings file anew (it
    // trusts the authority again), and it reads the NF-e files the others wrote.
    for (const QString& falha :
        { mes::apontarParaAutoridade(peers), mes::compartilharPastaFiscal(pastaMes, QStringLiteral("NFe")) }) {
        if (!falha.isEmpty())
            return { falha };
    }
    // Cancellations sent whose answer was never stored: settled as the NF-e and NFC-e managers do when they open.
    QStringList cancelamentos;
    Conclui_Cancelamentos_Enviados_NFCe(cancelamentos);
    nfe::Conclui_Cancelamentos_Enviados_NFe(cancelamentos);
    const auto conferir
        = [&incertas](const QString& tipo, qint64 chave, const QString& chaveAcesso, const QStringList& andamento) {
              const QString status = situacaoDaNota(chave);
              if (aguardandoAutoridade(status))
                  incertas << QStringLiteral("%1 %2 (chave %3) com situação \"%4\" depois das consultas (%5)")
                                  .arg(tipo)
                                  .arg(chave)
                                  .arg(chaveAcesso, status, ultimasLinhas(andamento));
          };
    // NFC-e: the manager's send of each contingency note, its consultation by key of every other.
    for (const LinhaGerenciadorNFCe& l : Lista_Gerenciador_NFCe({}, {}, 0)) {
        if (!pendenteNoGerenciador(l))
            continue;
        QStringList log;
        acertarNoGerenciador(l, false, log);
        conferir(QStringLiteral("NFC-e"), l.chave, l.chaveNFe, log);
    }
    // NF-e: the consultation by key of the order consultation ("Cons.Chave").
    QList<std::pair<qint64, QString>> notas;
    QSqlQuery q = Executa_Select(QStringLiteral(
        "SELECT N.CHAVE_TABELA, N.STATUS_NF, N.CHAVE_NFE FROM VEN_NF N JOIN VEN_BASIC B ON B.CHAVE_TABELA = "
        "N.CHAVE_TABELA WHERE B.TIPO_DOC = 'NF' AND COALESCE(N.CHAVE_NFE, '') <> '' ORDER BY 1"));
    while (q.next()) {
        if (situacaoIncerta(q.value(1).toString().trimmed()))
            notas << std::pair { q.value(0).toLongLong(), q.value(2).toString().trimmed() };
    }
    for (const auto& [chave, chaveAcesso] : notas) {
        QStringList memo;
        Consulta_NFe_Pela_Chave(memo, int(chave), QString(), situacaoDaNota(chave));
        conferir(QStringLiteral("NF-e"), chave, chaveAcesso, memo);
    }
    return incertas;
}

} // namespace pellurix::passeio
