/*
 * Uploads print files to a remote job table and tells the user the outcome. The print form asks
 * Impressao_Remota_Aplica first, names the file with Arquivo_Impressao_Remota_Documento, writes
 * it, and passes it to Conclui_Impressao_Remota, which calls Envia_Impressao_Remota. That one
 * connects, clears the firm's old jobs, reads the file, inserts the job and deletes the local
 * file, in that order. The database sits behind a replaceable BaseImpressaoRemota shared by all
 * calls.
 */
#include "shared/impressao/ImpressaoRemota.h"

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/impressao/NotaPromissoria.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace pellurix {

namespace {

const QString kTitulo = QStringLiteral("IMPRESSÃO REMOTA");

class BaseMySQL : public BaseImpressaoRemota {
public:
    bool conectar(QString& erro) override
    {
        QSqlDatabase db = Abre_Conexao_MySQL(QStringLiteral("QuoPrintWeb"), Le_ConfigMySQL(), erro);
        // The member is replaced only once the new connection is open; on failure the reason is
        // left in erro for the question shown by conecta.
        if (!db.isOpen())
            return false;
        m_db = db;
        return true;
    }
    void apagarAntigos(const QString& cnpj) override
    {
        // One base serves many firms: only this firm's jobs of earlier days go.
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("DELETE FROM QUO_IMPRESSAO WHERE DATA < CURRENT_DATE AND CNPJ = ?"));
        q.addBindValue(cnpj);
        // The result is ignored on purpose: leftover old jobs must not stop the new one from being
        // stored.
        q.exec();
    }
    bool gravar(const ImpressoRemoto& i, QString& erro) override
    {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("INSERT INTO QUO_IMPRESSAO (CNPJ, TIPO_DOC, NR_DOC, CLIENTE, VALOR, NOME_ARQUIVO, "
                                 "ARQUIVO, DATA) VALUES (?, ?, ?, ?, ?, ?, ?, CURRENT_DATE)"));
        // Values are bound by position, so this list must keep the order of the column names. DATA
        // has no placeholder: the server's own date fills it, the same clock apagarAntigos
        // compares against.
        for (const QVariant& v : { QVariant(i.cnpj), QVariant(i.tipoDoc), QVariant(i.nrDoc), QVariant(i.cliente),
                 QVariant(i.valor), QVariant(i.nomeArquivo), QVariant(i.arquivo) })
            q.addBindValue(v);
        if (!q.exec()) {
            erro = q.lastError().text();
            return false;
        }
        return true;
    }

private:
    QSqlDatabase m_db;
};

std::unique_ptr<BaseImpressaoRemota>& baseAtual()
{
    // Owns the current base for the whole run. Replacing it destroys the previous one, so a
    // reference obtained from base() must not be kept across definirBaseImpressaoRemota.
    static std::unique_ptr<BaseImpressaoRemota> base;
    return base;
}

BaseImpressaoRemota& base()
{
    // Built on first need, so a base installed earlier is used instead; installing a null pointer
    // brings the MySQL one back at the next call.
    if (!baseAtual())
        baseAtual() = Base_Impressao_Remota_MySQL();
    return *baseAtual();
}

bool remota()
{
    return sessao().sInstalacaoRemota == QLatin1String("OK");
}

void avisaFalha(const QString& codigo, const QString& erro)
{
    // The short message carries the code that identifies the failure, while the technical error
    // text goes in the longer detail argument.
    ExibeMsg(QStringLiteral("Não foi possível upload da impressão remota.||") + codigo, kTitulo, MsgAviso, 16, {}, {},
        {}, {}, QStringLiteral("Arial"),
        QStringLiteral("O sistema não conseguiu enviar os dados para o servidor (upload).||Contate o suporte e mostre "
                       "essa mensagem.||ERRO: ")
            + erro);
}

// Connected, or the user gave up (false). Closing the question goes on to the upload, as it always did.
bool conecta()
{
    QString erro;
    int tentativas = 1;
    while (!base().conectar(erro)) {
        // Starting from 1, the first failure brings the question at once. After a retry the
        // counter is 5: four failures go round silently and the fifth asks again.
        if (--tentativas > 0)
            continue;
        const int r = ExibeMsg(QStringLiteral("MSG-27102023103333||O sistema não conseguiu se conectar com o servidor "
                                              "de impressão remota.||Deseja tentar se conectar mais 5 vezes?"),
            kTitulo, MsgPersonalizada, 16,
            QStringLiteral("&Cancelar|Arial|14|$009F9FFF|ESC|Cancela upload do impresso"),
            QStringLiteral("&Tentar Novamente|Arial|14|$00C1FFC1|F12|Tentar mais 5 vezes"), {}, {},
            QStringLiteral("Arial"),
            QStringLiteral("O sistema não conseguiu conexão com o servidor de dados.||Contate o suporte e mostre essa "
                           "mensagem.||ERRO: ")
                + erro);
        // The answers are reversed from what their names suggest: the first button, Cancelar,
        // comes back as RespSim and the second, Tentar Novamente, as RespNao.
        if (r == RespSim)
            return false;
        if (r != RespNao)
            return true;
        tentativas = 5;
    }
    return true;
}

} // namespace

void definirBaseImpressaoRemota(std::unique_ptr<BaseImpressaoRemota> nova)
{
    baseAtual() = std::move(nova);
}

std::unique_ptr<BaseImpressaoRemota> Base_Impressao_Remota_MySQL()
{
    return std::make_unique<BaseMySQL>();
}

bool Envia_Impressao_Remota(const QString& sCNPJ, const QString& sTipoDoc, const QString& sNumeroDoc,
    const Decimal& dValor, const QString& sArquivo, const QString& sCliente)
{
    // Having nothing to upload counts as success, so true does not by itself prove that a job was
    // stored.
    if (!remota())
        return true;
    if (!conecta())
        return false;
    base().apagarAntigos(Somente_Digitos(sCNPJ).left(14));

    const QString local = plataforma::caminhoLocal(sArquivo);
    QFile arquivo(local);
    // If the file cannot be opened, no job is inserted and the user gets the system's reason.
    if (!arquivo.open(QIODevice::ReadOnly)) {
        avisaFalha(QStringLiteral("MSG-27102023104021"), arquivo.errorString());
        return false;
    }
    ImpressoRemoto impresso;
    // The texts are cut to the lengths given for the fields of ImpressoRemoto; a longer client
    // name loses its end rather than failing the insert.
    impresso.cnpj = Somente_Numeros_Zeros(sCNPJ, 0).left(14);
    impresso.tipoDoc = sTipoDoc.left(20);
    impresso.nrDoc = sNumeroDoc.left(20);
    impresso.cliente = sCliente.left(60);
    impresso.nomeArquivo = QFileInfo(local).fileName().left(300);
    impresso.valor = formatarComMascara(dValor, QStringLiteral("#,##0.00"));
    impresso.arquivo = arquivo.readAll();
    // Closed before the removal below, because Windows does not delete a file that is still open.
    arquivo.close();
    QString erro;
    // On failure the function leaves before the removal, so the local file survives.
    if (!base().gravar(impresso, erro)) {
        avisaFalha(QStringLiteral("MSG-27102023104021"), erro);
        return false;
    }
    QFile::remove(local); // uploaded: the copy here is of no further use
    return true;
}

bool Impressao_Remota_Aplica(const QString& acao, const QString& tipoDoc)
{
    // Both values are trimmed but stay case-sensitive. Besides the remote installation, this
    // demands the session's bImpressaoRemota flag, which Envia_Impressao_Remota does not look at.
    const QString a = aparar(acao);
    const QString t = aparar(tipoDoc);
    return (a == QLatin1String("IMPRIMIR") || a == QLatin1String("VISUALIZAR"))
        && (t == QLatin1String("PED") || t == QLatin1String("ORC")) && remota() && sessao().bImpressaoRemota;
}

QString Arquivo_Impressao_Remota_Documento(
    const QString& numero, const QString& cliente, const Decimal& valor, const QString& extensao)
{
    QString nomeNumero = numero;
    // Done before Nome_Arquivo_Seguro, which keeps hyphens and would turn blanks into hyphens;
    // this way both end up as underscores, and "15-2" becomes "15_2".
    nomeNumero.replace(QLatin1Char('-'), QLatin1Char('_'));
    QString nomeCliente = cliente;
    nomeCliente.replace(QLatin1Char(' '), QLatin1Char('_'));
    // Number and client come from the document: kept to the safe characters of a file name.
    return sessao().sPastaSistema + QStringLiteral("pdf\\") + Nome_Arquivo_Seguro(nomeNumero) + QLatin1Char('_')
        + Nome_Arquivo_Seguro(nomeCliente) + QLatin1Char('_')
        + plataforma::agora().toString(QStringLiteral("dd_MM_yyyy_hh.mm")) + QStringLiteral("Hs_R$")
        + formatarComMascara(valor, QStringLiteral(",0.00")) + extensao;
}

void Conclui_Impressao_Remota(bool gravou, const QString& arquivo, const QString& tipoDoc, const QString& numero,
    const Decimal& valor, const QString& cliente)
{
    // The caller's flag alone is not enough: the file must also exist at its local path before a
    // connection is tried.
    if (!gravou || !QFileInfo::exists(plataforma::caminhoLocal(arquivo))) {
        ExibeMsg(QStringLiteral("Não foi possível upload da impressão remota.||MSG-30102023172609"), kTitulo, MsgAviso,
            16, {}, {}, {}, {}, QStringLiteral("Arial"),
            QStringLiteral("O sistema não conseguiu enviar os dados para o servidor (upload).||Contate o suporte e "
                           "mostre essa mensagem.||ERRO: Sistema não encontrou o arquivo no caminho: ")
                + arquivo);
        return;
    }
    const QString cnpj = Somente_Numeros_Zeros(Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC")), 0);
    // Meant to run after Impressao_Remota_Aplica has said yes, since the upload also answers true
    // outside a remote installation. After success the local file has been removed, so the caller
    // cannot use it any more.
    if (Envia_Impressao_Remota(cnpj, tipoDoc, numero, valor, arquivo, cliente))
        ExibeMsg(QStringLiteral("Seu documento acaba de|ser enviado para o QuoPrint,|clique OK para visualizar."),
            kTitulo, MsgInformacao);
}

} // namespace pellurix
