#include "nfce/NumeracaoNFCe.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/TransacaoAvulsa.h"
#include "shared/logs/LogDiversos.h"

#include <QSqlQuery>
#include <optional>

namespace pellurix {

namespace {

const QString kChaveNumeroInicialNFCe = QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_NUMERO_NFCE_INICIAL");

// The branch's starting number as typed; nullopt when the setting cannot be read.
std::optional<QString> numeroInicialDaFilial(const QString& filial)
{
    try {
        return Le_Config_Filial_Silencioso(QStringLiteral("TXT"), kChaveNumeroInicialNFCe, filial, false).trimmed();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString digitos(const QString& texto)
{
    QString d;
    for (const QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}

int inteiro(const QString& texto, const QString& mensagem)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw Erro(mensagem);
    return n;
}

bool numeracaoUnica(const QString& filial)
{
    const QString unica = digitos(Le_Config_Filial_Silencioso(
        QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_IE_NUMERACAO_UNICA"), filial, false));
    return !unica.isEmpty()
        && digitos(Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-INSC_ESTADUAL"), filial)) == unica;
}

// The documents a number is looked for among: the branch's series, or the whole database.
struct Escopo {
    QString filtro;
    QVariantList valores;
};

Escopo escopo(const QString& filial)
{
    if (numeracaoUnica(filial))
        return {};
    const QString serie = Le_Config_Filial_Silencioso(
        QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CONSUMIDOR_SERIENF"), filial, false);
    const int nSerie
        = inteiro(serie, QStringLiteral("A série da NFC-e da filial %1 não está configurada.").arg(filial));
    const int nFilial = inteiro(filial, QStringLiteral("Filial inválida: \"%1\".").arg(filial));
    return { QStringLiteral(" AND V.FILIAL = ? AND V.SERIE_NF = ?"), { nFilial, nSerie } };
}

const QString kDocumentoComNumero
    = QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC V WHERE V.TIPO_DOC = 'NFC' AND V.NR_NF = ? AND V.CHAVE_TABELA <> ?");

// A number another NFC document holds, whatever its state: a clone still being sent ("N"), or one the tax
// authority refused, keeps its number, so the next clone never shares it.
bool numeroOcupado(const Escopo& e, int numero, int exceto = 0)
{
    QVariantList valores { numero, exceto };
    valores << e.valores;
    return Consulta_Valor_SQL(kDocumentoComNumero + e.filtro, valores).toInt() > 0;
}

struct Candidato {
    int numero = 0;
    bool ocupado = false;
};

// The number after the highest one a sent note holds, and whether another document holds it already: the search
// of nearly every clone in one statement (it runs under the order-saving lock, which the other workstations wait
// for).
Candidato seguinteAoMaiorEmUso(const Escopo& e)
{
    QVariantList valores { 0 };
    valores << e.valores << e.valores;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT S.PROXIMO, (SELECT COUNT(*) FROM VEN_BASIC V WHERE V.TIPO_DOC = 'NFC' AND V.NR_NF = S.PROXIMO "
                       "AND V.CHAVE_TABELA <> ?")
            + e.filtro
            + QStringLiteral(") FROM (SELECT COALESCE(MAX(V.NR_NF), 0) + 1 AS PROXIMO FROM VEN_BASIC V INNER JOIN VEN_NF N "
                             "ON (V.CHAVE_TABELA = N.CHAVE_TABELA) WHERE V.TIPO_DOC = 'NFC' AND N.NFE_ENVIADA IN "
                             "('S', 'X', 'A')")
            + e.filtro + QStringLiteral(") S"),
        valores);
    if (!q.next())
        throw Erro(QStringLiteral("A numeração da NFC-e não pôde ser lida."));
    return { q.value(0).toInt(), q.value(1).toInt() > 0 };
}

} // namespace

int SerieNFCe(const QString& filial)
{
    bool ok = false;
    const int nFilial = filial.trimmed().toInt(&ok);
    if (!ok)
        return 0;
    // A setting like the branch's others, read with them once for the unit, as the number's search reads it.
    return Le_Config_Filial_Silencioso(
        QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CONSUMIDOR_SERIENF"), QString::number(nFilial), false)
        .trimmed()
        .toInt();
}

void Encerra_Numero_Inicial_NFCe(int filial)
{
    const QString codigo = QString::number(filial);
    const std::optional<QString> inicial = numeroInicialDaFilial(codigo);
    if (!inicial) { // an unreadable one is cleared too, as before
        ConfigGrava_Filial(kChaveNumeroInicialNFCe, QString(), QString(), codigo);
        return;
    }
    if (inicial->isEmpty())
        return;
    // Every workstation's first note after the number was set clears it, several at once: the one that finds the
    // row taken leaves it to the other (a conflict is no error here), and no box stands after an authorised note.
    constexpr int kEsperaOutraEstacaoS = 2;
    try {
        TransacaoAvulsa limpeza(kEsperaOutraEstacaoS);
        Altera_Se_Na_Situacao(QStringLiteral("UPDATE CONFIG SET CONTEUDO = '' WHERE SECAO_CAMPO = ? AND FILIAL = ? "
                                             "AND CONTEUDO <> ''"),
            { kChaveNumeroInicialNFCe, filial }, limpeza.transacao());
        limpeza.commit();
    } catch (const std::exception& erro) {
        // The next note clears it; the number it would hand out again is held and passed over.
        Grava_Log_Diversos(QStringLiteral("NUMERO INICIAL NFC"),
            QStringLiteral("Número inicial da NFC-e da filial %1 não foi limpo: %2").arg(codigo, textoDoErro(erro)));
    }
}

int ProximoNumeroNFCe(const QString& filial, int preferido)
{
    // An unreadable starting number counts as none.
    const QString inicial = numeroInicialDaFilial(filial).value_or(QString());
    // A re-emission keeps the number its consumer already holds printed.
    if (inicial.isEmpty() && preferido > 0)
        return preferido;
    const Escopo e = escopo(filial);
    Candidato c;
    if (inicial.isEmpty()) {
        c = seguinteAoMaiorEmUso(e);
    } else {
        c.numero = inteiro(inicial, QStringLiteral("O número inicial da NFC-e (\"%1\") não é um número.").arg(inicial));
        c.ocupado = numeroOcupado(e, c.numero);
    }
    int numero = c.numero;
    // A number held by a document that never reached the authority (a refused note) is passed over, never
    // silently: it is logged here and listed by the NFC-e manager as one to void.
    for (bool ocupado = c.ocupado; ocupado; ocupado = numeroOcupado(e, numero)) {
        Grava_Log_Diversos(QStringLiteral("CLONANDO NFC"),
            QStringLiteral("Número %1 da NFC-e passado: outro documento da filial %2 o ocupa (listado no Gerenciador "
                           "de NFC-e para inutilizar quando a SEFAZ não o recebeu).")
                .arg(numero)
                .arg(filial));
        ++numero;
    }
    return numero;
}

bool Numero_NFCe_Passado(const QString& filial, int numero, int exceto)
{
    const Escopo e = escopo(filial);
    QVariantList valores { numero, exceto };
    valores << e.valores;
    return Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC V WHERE V.TIPO_DOC = 'NFC' AND V.NR_NF > ? "
                                             "AND V.CHAVE_TABELA <> ?")
                   + e.filtro,
               valores)
               .toInt()
        > 0;
}

int ProximoNumeroLivreNFCe(const QString& filial, int minimo, int exceto)
{
    const Escopo e = escopo(filial);
    int numero = minimo;
    while (numeroOcupado(e, numero, exceto))
        ++numero;
    return numero;
}

} // namespace pellurix
