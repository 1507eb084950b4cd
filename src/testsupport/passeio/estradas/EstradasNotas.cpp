#include "nfce/CancelamentoNFCe.h"
#include "nfce/CancelamentoNFe.h"
#include "nfce/ConsultaNFe.h"
#include "nfce/EnvioGerenciadorNFCe.h"
#include "nfce/GerenciadorNFCe.h"
#include "nfe/emission/CancelamentoNFe.h"
#include "sales/consultation/AcoesFiscaisConsulta.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/sistema/EscolhaArquivo.h"
#include "testsupport/mes/InstalacaoLoja.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/NotasDoPasseio.h"

#include <QDir>
#include <QSqlQuery>

namespace pellurix::passeio {

QList<Estrada> estradasDeNotas()
{
    return estradasDaNFCe() + estradasDaNFe();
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
