/*
 * Turns calls of one record each into the lines of a text file, refusing a record before a byte of
 * it is written. A record passes four gates in turn: its layout in the file's version, the number
 * of its values, its place among the blocks, and the form of each value. Only then is the line
 * written and counted. The counters and the open block are shared state: the order check reads
 * them for the next record, and the totalling records print them. Inicia_SPED resets them, so it
 * comes first, and Finaliza_SPED last.
 */
#include "sped/EscritorEfd.h"

#include "platform/Caminhos.h"
#include "shared/core/Decimal.h"
#include "sped/LayoutEfd.h"

#include <QDate>
#include <QDir>

namespace pellurix::sped {

namespace {

const QByteArray kFimLinha = QByteArrayLiteral("\r\n");

// The line is later converted with toLatin1, which cannot carry a character above 0xFF, so a dash
// such as U+2013 is refused here instead of being lost. A "|" inside a value would shift the
// fields after it.
bool soLatin1Imprimivel(const QString& texto)
{
    for (const QChar c : texto) {
        if (c.unicode() > 0xFF || c == QLatin1Char('|') || c.unicode() < 0x20)
            return false;
    }
    return true;
}

// Compares with '0' to '9' because QChar::isDigit would also accept the digits of other scripts.
// Empty text is refused, which numeroValido relies on for both sides of the separator.
bool soDigitos(QStringView texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// "-123,45" or "123.4": an optional sign, digits, and digits after one decimal separator.
bool numeroValido(QStringView texto)
{
    // The comma is looked for first, so "1.234,56" is split into "1.234" and "56" and refused for
    // the point on the left: thousands separators are not accepted. ",5" and "5," fail because one
    // side is empty.
    const QStringView semSinal = texto.startsWith(QLatin1Char('-')) ? texto.mid(1) : texto;
    qsizetype separador = semSinal.indexOf(QLatin1Char(','));
    if (separador < 0)
        separador = semSinal.indexOf(QLatin1Char('.'));
    if (separador < 0)
        return soDigitos(semSinal);
    return soDigitos(semSinal.left(separador)) && soDigitos(semSinal.mid(separador + 1));
}

// Already in the layout's form (a valid number with no sign, no leading zero, a decimal comma and exactly the
// field's places): most values come so, and are written as they are.
bool jaNaForma(QStringView texto, int casas)
{
    // With two places "0,50" passes, while "00,50", "12" and "-1,00" go through Decimal. A field
    // of no places never passes, as it would need a comma with nothing after it.
    const qsizetype virgula = texto.indexOf(QLatin1Char(','));
    return virgula > 0 && texto.size() - virgula - 1 == casas && texto.front() != QLatin1Char('-')
        && (texto.front() != QLatin1Char('0') || virgula == 1);
}

// The value as the layout writes it; nothing when it does not fit the field's form (the reason in `motivo`).
std::optional<QString> valorDoCampo(const CampoEfd& campo, const QString& recebido, QString& motivo)
{
    const QString valor = recebido.trimmed();
    if (valor.isEmpty()) {
        if (campo.obrigatorio)
            motivo = QStringLiteral("campo obrigatório sem valor");
        // An empty optional field gives an empty string, which is a value to write; only nullopt
        // means refusal.
        return campo.obrigatorio ? std::nullopt : std::optional<QString>(QString());
    }
    switch (campo.forma) {
    case FormaCampo::Texto:
        if (soLatin1Imprimivel(valor))
            return valor;
        motivo = QStringLiteral("texto com \"|\", quebra de linha ou caractere fora do ISO 8859-1 (%1)").arg(valor);
        return std::nullopt;
    case FormaCampo::Digitos: {
        if (soDigitos(valor))
            return valor;
        motivo = QStringLiteral("deveria ter só dígitos (%1)").arg(valor);
        return std::nullopt;
    }
    case FormaCampo::Data: {
        // An impossible day such as 31/02/2024 makes the date invalid and is refused; 05/03/2024
        // becomes 05032024.
        const QDate data = QDate::fromString(valor, QStringLiteral("dd/MM/yyyy"));
        if (data.isValid())
            return data.toString(QStringLiteral("ddMMyyyy"));
        motivo = QStringLiteral("data inválida, esperada dd/mm/aaaa (%1)").arg(valor);
        return std::nullopt;
    }
    case FormaCampo::Valor: {
        if (!numeroValido(valor)) {
            motivo = QStringLiteral("número inválido (%1)").arg(valor);
            return std::nullopt;
        }
        if (jaNaForma(valor, campo.casas))
            return valor;
        // Decimal is given a point and the file a comma. With two places, "2,345" is read as
        // 2.345, rounded half up to 2.35 and written "2,35".
        QString ponto = valor;
        ponto.replace(QLatin1Char(','), QLatin1Char('.'));
        return Decimal::fromString(ponto)
            .toString(campo.casas, Arredondamento::MeioParaCima)
            .replace(QLatin1Char('.'), QLatin1Char(','));
    }
    }
    return std::nullopt;
}

bool abreBloco(const QString& reg)
{
    return reg.endsWith(QLatin1String("001"));
}

// 9900 does not end in 990, so it leaves block 9 open for the 9990.
bool fechaBloco(const QString& reg)
{
    return reg.endsWith(QLatin1String("990"));
}

} // namespace

int EscritorEfd::Inicia_SPED(const QString& pastaSaida, const QString& pastaTabelas)
{
    // Must run before the resets: it reads the previous file's m_encerrado to decide whether that
    // file is kept.
    Finaliza_SPED();
    m_encerrado = false;
    m_ordemTipos.clear();
    m_linhasPorTipo.clear();
    m_linhasPorBloco.clear();
    m_blocoAberto = QChar();
    m_totalLinhas = 0;
    m_versao = 0;
    // Until the new path is set, erro has nowhere to write, so a failure to create the folders is
    // reported by the return value alone.
    m_arquivoErros.clear();
    if (!plataforma::criarPastas(pastaSaida) || !plataforma::criarPastas(pastaTabelas))
        return EfdErro;
    const QString pasta = plataforma::caminhoLocal(pastaSaida);
    m_arquivoErros = QDir(pasta).filePath(QStringLiteral("Erro.txt"));
    QFile::remove(m_arquivoErros);
    m_arquivo.setFileName(QDir(pasta).filePath(QStringLiteral("SPED.txt")));
    if (!m_arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return erro(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                        .arg(m_arquivo.fileName(), m_arquivo.errorString()));
    return EfdOk;
}

int EscritorEfd::Finaliza_SPED()
{
    if (!m_arquivo.isOpen())
        return EfdOk;
    m_arquivo.close();
    if (!m_encerrado)
        m_arquivo.remove();
    return EfdOk;
}

// Returns EfdErro in every case, so a caller can log and leave in one statement, even when the
// reason could not be written.
int EscritorEfd::erro(const QString& texto)
{
    if (m_arquivoErros.isEmpty())
        return EfdErro;
    QFile f(m_arquivoErros);
    if (f.open(QIODevice::Append))
        f.write(texto.toLatin1() + kFimLinha);
    return EfdErro;
}

bool EscritorEfd::gravaLinha(const QString& reg, const QStringList& campos)
{
    QString linha = QLatin1Char('|') + reg + QLatin1Char('|');
    for (const QString& c : campos)
        linha += c + QLatin1Char('|');
    if (m_arquivo.write(linha.toLatin1() + kFimLinha) < 0)
        return false;
    // Tested before the increment, because operator[] creates the key and the type would then
    // never enter m_ordemTipos.
    if (!m_linhasPorTipo.contains(reg))
        m_ordemTipos.append(reg);
    ++m_linhasPorTipo[reg];
    ++m_linhasPorBloco[reg.front()];
    ++m_totalLinhas;
    return true;
}

int EscritorEfd::totalizador(const QString& reg)
{
    const QChar bloco = reg.front();
    if (reg == QLatin1String("9900")) {
        // A copy, since the first 9900 line written makes gravaLinha append to m_ordemTipos. The
        // three types added are not written yet but need their own lines: with 10 types so far, 13
        // lines are written and the one for 9900 says 13. Counts are taken now, so only 9990 and
        // 9999 may follow.
        QStringList tipos = m_ordemTipos;
        tipos << QStringLiteral("9900") << QStringLiteral("9990") << QStringLiteral("9999");
        const int linhas9900 = int(m_ordemTipos.size()) + 3;
        for (const QString& tipo : std::as_const(tipos)) {
            const int quantidade = tipo == QLatin1String("9900")                   ? linhas9900
                : (tipo == QLatin1String("9990") || tipo == QLatin1String("9999")) ? 1
                                                                                   : m_linhasPorTipo.value(tipo);
            if (!gravaLinha(reg, { tipo, QString::number(quantidade) }))
                return erro(QStringLiteral("Registro 9900: falha ao gravar %1").arg(m_arquivo.fileName()));
        }
        return EfdOk;
    }
    // Each total includes its own line, not yet counted. A block C with C001, one C100 and two
    // C190 holds 4 lines, so C990 says 5.
    int quantidade = 0;
    if (reg == QLatin1String("9999"))
        quantidade = m_totalLinhas + 1;
    else if (reg == QLatin1String("9990"))
        quantidade = m_linhasPorBloco.value(bloco) + 2; // itself and the 9999 that follows
    else
        quantidade = m_linhasPorBloco.value(bloco) + 1;
    if (!gravaLinha(reg, { QString::number(quantidade) }))
        return erro(QStringLiteral("Registro %1: falha ao gravar %2").arg(reg, m_arquivo.fileName()));
    return EfdOk;
}

int EscritorEfd::registro(const QString& reg, const QStringList& valores)
{
    if (!m_arquivo.isOpen())
        return erro(QStringLiteral("Registro %1: o arquivo não foi iniciado (Inicia_SPED)").arg(reg));
    // 0000 names the layout version (COD_VER) that every record of the file is written in.
    if (reg == QLatin1String("0000") && m_totalLinhas == 0) {
        // Read before the layout lookup, which depends on the version. If this 0000 is refused
        // further on, no line has been counted, so another 0000 can still be sent and replaces the
        // version.
        const std::optional<VersaoLeiaute> versao = versaoDoCodigo(valores.value(0));
        if (!versao)
            return erro(QStringLiteral("Registro 0000, campo 2 (COD_VER): versão de leiaute desconhecida (%1)")
                            .arg(valores.value(0)));
        m_versao = versao->numero;
    }
    const std::optional<RegistroEfd> layout = layoutDoRegistro(reg, m_versao);
    if (!layout)
        return erro(m_versao > 0 && layoutDoRegistro(reg, versoesLeiaute().last().numero)
                ? QStringLiteral("Registro %1: não existe no leiaute %2")
                      .arg(reg, QStringLiteral("%1").arg(m_versao, 3, 10, QLatin1Char('0')))
                : QStringLiteral("Registro %1: registro desconhecido").arg(reg));
    // Optional fields must be passed too, as empty strings, because values are matched to fields
    // by position alone.
    if (valores.size() != layout->campos.size())
        return erro(QStringLiteral("Registro %1: %2 valores recebidos, %3 esperados")
                        .arg(reg)
                        .arg(valores.size())
                        .arg(layout->campos.size()));

    // The blocks follow one another: 0000 opens the file and block 0, x001 opens a block, x990 (and 9990)
    // closes it, 9999 ends the file.
    const QChar bloco = reg.front();
    QString foraDeOrdem;
    if (m_encerrado)
        foraDeOrdem = QStringLiteral("o arquivo já foi encerrado pelo 9999");
    else if (reg == QLatin1String("0000"))
        foraDeOrdem = m_totalLinhas == 0 ? QString() : QStringLiteral("o 0000 só pode ser a primeira linha");
    else if (m_totalLinhas == 0)
        foraDeOrdem = QStringLiteral("a primeira linha deve ser o 0000");
    else if (reg == QLatin1String("9999"))
        foraDeOrdem
            = m_blocoAberto.isNull() ? QString() : QStringLiteral("o bloco %1 não foi encerrado").arg(m_blocoAberto);
    else if (abreBloco(reg)) {
        // The 0000 has already opened and counted block 0, so 0001 would look like a second
        // opening; it is let through only as the second line. Any other block opens once, and only
        // while none is open.
        const bool aberturaDo0 = reg == QLatin1String("0001") && m_totalLinhas == 1;
        if (!aberturaDo0 && (!m_blocoAberto.isNull() || m_linhasPorBloco.contains(bloco)))
            foraDeOrdem = QStringLiteral("o bloco %1 não pode ser aberto aqui").arg(bloco);
    } else if (m_blocoAberto != bloco)
        foraDeOrdem = QStringLiteral("fora do bloco %1").arg(bloco);
    if (!foraDeOrdem.isEmpty())
        return erro(QStringLiteral("Registro %1: %2").arg(reg, foraDeOrdem));

    int resultado = EfdOk;
    // A layout without fields marks a totalling record.
    if (layout->campos.isEmpty()) {
        resultado = totalizador(reg);
    } else {
        // All values are converted before anything is written, so a bad one leaves neither a
        // partial line nor a changed count.
        QStringList campos;
        for (qsizetype i = 0; i < valores.size(); ++i) {
            const CampoEfd& campo = layout->campos.at(i);
            QString motivo;
            const std::optional<QString> valor = valorDoCampo(campo, valores.at(i), motivo);
            if (!valor)
                return erro(QStringLiteral("Registro %1, campo %2 (%3): %4")
                                .arg(reg)
                                .arg(i + 2)
                                .arg(QString::fromLatin1(campo.nome), motivo));
            campos.append(*valor);
        }
        if (!gravaLinha(reg, campos))
            return erro(QStringLiteral("Registro %1: falha ao gravar %2").arg(reg, m_arquivo.fileName()));
    }
    if (resultado != EfdOk)
        return resultado;
    // The state moves only after a successful write; a refused x990 leaves its block open.
    if (reg == QLatin1String("0000") || abreBloco(reg))
        m_blocoAberto = bloco;
    else if (fechaBloco(reg))
        m_blocoAberto = QChar();
    else if (reg == QLatin1String("9999"))
        m_encerrado = true;
    return EfdOk;
}

} // namespace pellurix::sped
