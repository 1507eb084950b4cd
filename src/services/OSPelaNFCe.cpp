#include "services/OSPelaNFCe.h"

#include "platform/Relogio.h"
#include "services/DocumentoOS.h"
#include "services/FechaOS.h"
#include "services/SituacaoOS.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlQuery>

namespace pellurix {

bool Conclui_OS_Pela_NFCe(TDescTransacao& unidade, int chavePedido)
{
    QString status;
    {
        const TransacaoEmUso emUso(unidade);
        QSqlQuery q = Executa_Select(
            QStringLiteral("select TIPO_DOC, STATUS from VEN_BASIC where CHAVE_TABELA = ?"), { chavePedido });
        if (!q.next() || q.value(0).toString().trimmed() != kTipoOS)
            return false;
        status = q.value(1).toString().trimmed();
    }
    const QString baixar
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("OS-BAIXAR_AUT_NF"), false).trimmed().toUpper();
    if (!baixar.isEmpty() && baixar != QLatin1String("S"))
        return true;
    const QDate hoje = plataforma::hoje();
    // The authorisation is stored whatever becomes of the closing: a closing that cannot be done (an instalment number
    // taken, a stock column missing) is undone alone, the order stays as it was and the user is told to close it.
    RodaSqlGenerico(QStringLiteral("SAVEPOINT FECHA_OS_NFCE"), unidade);
    try {
        if (status == kStatusAbertaOS) {
            PedidoFechamentoOS fechamento;
            fechamento.chave = chavePedido;
            fechamento.data = hoje;
            Le_Config_Fechamento_OS(fechamento);
            // Its money counts in the register day open now, as a closing on the screen.
            Fecha_OS_No_Caixa(fechamento, LancamentoNoCaixa(hoje), unidade);
        }
        // Settled once closed, through its door: an order already settled keeps its day.
        const VendaGuardada os = Trava_Venda_Guardada(unidade, chavePedido, MudancaVenda::EmitirNota);
        if (os.estado == EstadoVenda::Fechada)
            Grava_Status_OS(os, MudancaVenda::Quitar, QStringLiteral("DATA_QUITACAO = coalesce(DATA_QUITACAO, ?)"),
                { hoje }, unidade);
        RodaSqlGenerico(QStringLiteral("RELEASE SAVEPOINT FECHA_OS_NFCE"), unidade);
    } catch (const std::exception& erro) {
        if (Conflito_Concorrencia(erro))
            throw; // the whole unit goes again
        RodaSqlGenerico(QStringLiteral("ROLLBACK TO SAVEPOINT FECHA_OS_NFCE"), unidade);
        Avisa_Apos_Transacao(QStringLiteral("A NFC-e da O.S. foi autorizada, mas a O.S. não pôde ser fechada:|")
                + textoDoErro(erro) + QStringLiteral("||Feche a O.S. pela tela de Ordens de Serviço."),
            QStringLiteral("FECHAR O.S."), MsgAviso);
    }
    return true;
}

} // namespace pellurix
