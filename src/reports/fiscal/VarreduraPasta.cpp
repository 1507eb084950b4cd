#include "reports/fiscal/VarreduraPasta.h"

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace pellurix::relatorios {

QStringList Arquivos_Na_Janela(const QString& pasta, const QString& sufixo, const QDate& inicial)
{
    QDir dir(pasta);
    dir.setNameFilters({ QLatin1Char('*') + sufixo });
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name);
    const QDate de = inicial.addMonths(-1);
    const QDate ate = plataforma::hoje().addDays(7);
    QStringList nomes;
    for (const QFileInfo& arquivo : dir.entryInfoList()) {
        const QDate escrita = arquivo.lastModified().date();
        if (escrita >= de && escrita <= ate)
            nomes << arquivo.fileName();
    }
    return nomes;
}

std::optional<QByteArray> Le_Arquivo_Xml(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    return arquivo.readAll();
}

QDate Data_Do_Xml(const QString& texto)
{
    return QDate::fromString(
        texto.mid(8, 2) + QLatin1Char('/') + texto.mid(5, 2) + QLatin1Char('/') + texto.left(4),
        QStringLiteral("dd/MM/yyyy"));
}

QString Cnpj_Da_Filial(int filial)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT FIRST 1 CONTEUDO FROM CONFIG WHERE SECAO_CAMPO = 'EMPRESA-CGC' AND FILIAL = ?"),
        { filial });
    return q.next() ? Somente_Digitos(q.value(0).toString()).trimmed() : QString();
}

std::optional<int> FiliaisPorCnpj::filial(const QString& cnpjMascarado)
{
    auto achada = m_filiais.find(cnpjMascarado);
    if (achada != m_filiais.end())
        return *achada;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT FIRST 1 FILIAL FROM CONFIG WHERE SECAO_CAMPO = 'EMPRESA-CGC' AND CONTEUDO = ?"),
        { cnpjMascarado });
    std::optional<int> filial;
    if (q.next() && !q.value(0).isNull())
        filial = q.value(0).toInt();
    m_filiais.insert(cnpjMascarado, filial);
    return filial;
}

QString PastasDasFiliais::pastaLocal(int filial)
{
    auto achada = m_pastas.find(filial);
    if (achada == m_pastas.end())
        achada = m_pastas.insert(filial, plataforma::caminhoLocal(m_pastaDaFilial(filial)) + QLatin1Char('/'));
    return *achada;
}

void PastasDasFiliais::deOutroEmitente(
    const QString& cnpj, const QString& caminho, const QString& nome, ListasDaVarredura& listas)
{
    const QString mascarado = Mascara_CNPJ_CPF(cnpj);
    if (const std::optional<int> filial = m_filiais.filial(mascarado))
        listas.movidos << caminho + QLatin1Char('|') + pastaLocal(*filial) + nome;
    else
        listas.semEmitente << QStringLiteral("Emitente: ") + mascarado + QStringLiteral(" Arquivo: ") + caminho;
}

void Avisa_Emitentes_Nao_Encontrados(const ListasDaVarredura& listas)
{
    if (!listas.semEmitente.isEmpty())
        ExibeMsg(QStringLiteral("Atenção!|Existem notas com emissor não encontrado!||Contate o Suporte e informe "
                                "as notas no Log do Relatório.|"),
            QStringLiteral("Notas de Emissor Não Encontrado"), MsgErro);
}

namespace {

// "<pasta>/<base>_2.<ext>", "_3"... the first name not taken.
QString destinoLivre(const QString& destino)
{
    const QFileInfo info(destino);
    const QString base = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    const QString extensao = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidato = base + QLatin1Char('_') + QString::number(n) + extensao;
        if (!QFileInfo::exists(candidato))
            return candidato;
    }
}

} // namespace

void Move_Arquivos(const QStringList& pares, bool sufixoNoConflito)
{
    for (const QString& par : pares) {
        QString destino = par.section(QLatin1Char('|'), 1);
        if (!QDir().mkpath(QFileInfo(destino).absolutePath()))
            continue;
        if (sufixoNoConflito && QFileInfo::exists(destino))
            destino = destinoLivre(destino);
        // rename never replaces an existing file.
        QFile::rename(par.section(QLatin1Char('|'), 0, 0), destino);
    }
}

} // namespace pellurix::relatorios
