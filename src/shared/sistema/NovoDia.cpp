/*
 * Compares the stored system date with today and, when they differ, resets the daily sequences one
 * by one before storing the new date, stopping at the first write that fails.
 */
#include "shared/sistema/NovoDia.h"

#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/ChavesRemessa.h"

namespace pellurix {

namespace {
const QString kContateSuporte = QStringLiteral("|Contate o suporte técnico.");

// Turns both ways a write can fail, a false answer and a standard exception, into false, so the
// caller has one case to handle.
bool grava(const QString& chave, const QString& valor)
{
    try {
        return ConfigGrava(chave, valor, QStringLiteral("N"));
    } catch (const std::exception&) {
        return false;
    }
}
} // namespace

bool Verifica_Novo_Dia()
{
    const QString hoje = plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy"));
    // The dates are compared as text for equality: any difference, even a stored date later than
    // today, starts a new day.
    if (Le_Config(QStringLiteral("TXT"), QStringLiteral("Geral-Data_do_Sistema")) == hoje)
        return true;

    struct Sequencia {
        const QString& chave;
        const char* mensagem;
    };
    static const Sequencia sequencias[] = {
        { chaves_remessa::kSeqDiariaBradesco,
            "Nao foi possível gravar (seqüencia movimento diário emissao de boleta BRADESCO) " },
        { chaves_remessa::kSeqSafra, "Nao foi possível gravar (seqüencia movimento diário emissao de boleta SAFRA)" },
        { chaves_remessa::kSeqDiariaBancoBrasil,
            "Nao foi possível gravar (seqüencia movimento diário emissao de boleto Banco do Brasil)" },
    };
    // A failure halfway leaves earlier sequences at "00" and the date old. The next start writes
    // "00" to them again, which changes nothing, and goes on to the rest.
    for (const Sequencia& s : sequencias) {
        if (!grava(s.chave, QStringLiteral("00"))) {
            ExibeMsg(QString::fromUtf8(s.mensagem) + kContateSuporte,
                QStringLiteral("NR. SEQÜENCIAL DIÁRIO FINANCEIRO"), MsgErro);
            return false;
        }
    }
    if (!grava(QStringLiteral("Geral-Data_do_Sistema"), hoje)) {
        ExibeMsg(QStringLiteral("Nao foi possível gravar data do sistema atual.") + kContateSuporte,
            QStringLiteral("DATA DO SISTEMA"), MsgErro);
        return false;
    }
    return true;
}

} // namespace pellurix
