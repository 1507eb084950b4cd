#include "shared/sistema/NovoDia.h"

#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix {

namespace {
const QString kContateSuporte = QStringLiteral("|Contate o suporte técnico.");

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
    if (Le_Config(QStringLiteral("TXT"), QStringLiteral("Geral-Data_do_Sistema")) == hoje)
        return true;

    struct Sequencia {
        const char* chave;
        const char* mensagem;
    };
    static const Sequencia sequencias[] = {
        { "Financeiro-NR_SEQ_MOV_DIARIA",
            "Nao foi possível gravar (seqüencia movimento diário emissao de boleta BRADESCO) " },
        { "Financeiro-422-NR_SEQ_REMESSA",
            "Nao foi possível gravar (seqüencia movimento diário emissao de boleta SAFRA)" },
        { "FINANCEIRO-001-NR_SEQ_REMESSA_DIA",
            "Nao foi possível gravar (seqüencia movimento diário emissao de boleto Banco do Brasil)" },
    };
    for (const Sequencia& s : sequencias) {
        if (!grava(QString::fromLatin1(s.chave), QStringLiteral("00"))) {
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
