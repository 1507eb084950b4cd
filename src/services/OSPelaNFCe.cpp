#include "services/OSPelaNFCe.h"

#include "platform/Relogio.h"
#include "services/DocumentoOS.h"
#include "services/FechaOS.h"
#include "services/SituacaoOS.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"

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
    if (status == kStatusAbertaOS) {
        PedidoFechamentoOS fechamento;
        fechamento.chave = chavePedido;
        fechamento.data = hoje;
        Le_Config_Fechamento_OS(fechamento);
        Fecha_OS_Na_Transacao(fechamento, unidade);
    }
    // Settled once closed: an order already settled keeps its day.
    RodaSqlGenerico(QStringLiteral("update VEN_BASIC set STATUS = 'Q', DATA_QUITACAO = coalesce(DATA_QUITACAO, ?) "
                                   "where CHAVE_TABELA = ? and STATUS = 'F'"),
        unidade, { hoje, chavePedido });
    return true;
}

} // namespace pellurix
