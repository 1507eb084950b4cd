/*
 * Checks and formats CPF and CNPJ numbers, with a CEP mask and a rough e-mail test beside them.
 * The bare checks recompute both check digits from the body by modulo 11 and compare them with the
 * digits given. TChecaCPF_CNPJ wraps these checks for the screens: setTexto stores a punctuated
 * text and Valida picks the document by the shape of that text, so the text has to be set before
 * Valida is called. The formatting functions look for a CNPJ with letters before they reduce the
 * text to digits, because that step would lose the letters.
 */
#include "shared/documentos/CpfCnpj.h"

#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

namespace pellurix {

namespace {
// 11 - (sum mod 11), or 0 when the rest is 0 or 1: the rule of both documents.
int digitoModulo11(int soma)
{
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool cpfPontuado(const QString& s)
{
    return s.size() == 14 && s[3] == QLatin1Char('.') && s[7] == QLatin1Char('.') && s[11] == QLatin1Char('-');
}

bool cnpjPontuado(const QString& s)
{
    return s.size() == 18 && s[2] == QLatin1Char('.') && s[6] == QLatin1Char('.') && s[10] == QLatin1Char('/')
        && s[15] == QLatin1Char('-');
}

// The characters of the digit positions of a punctuated text ("123.456.789-01" -> "12345678901").
QString semPontuacao(const QString& s, std::initializer_list<int> separadores)
{
    QString r = s;
    // Each removal moves the rest one place to the left, so the positions must come in ascending
    // order: { 3, 7, 11 } removes at 3, 6 and 9.
    int removidos = 0;
    for (int pos : separadores)
        r.remove(pos - removidos++, 1);
    return r;
}

void avisar(const QString& titulo, const QString& texto)
{
    ExibeMsg(texto, titulo, MsgInformacao);
}
} // namespace

bool cpfValido(QStringView onzeDigitos)
{
    // The length test has to come first: the fixed indexes below read c[0] to c[10] with no bounds
    // check of their own.
    if (onzeDigitos.size() != 11)
        return false;
    const QChar* c = onzeDigitos.data();
    int s1 = 0;
    int s2 = 0;
    for (int i = 0; i < 9; ++i) {
        // The subtraction is unsigned, so a character below '0' wraps to a huge number and the
        // single test d > 9 refuses both sides of the digit range.
        const unsigned d = unsigned(c[i].unicode()) - u'0';
        if (d > 9)
            return false;
        s1 += int(d) * (10 - i);
        s2 += int(d) * (11 - i);
    }
    const unsigned d10 = unsigned(c[9].unicode()) - u'0';
    const unsigned d11 = unsigned(c[10].unicode()) - u'0';
    if (d10 > 9 || d11 > 9)
        return false;
    // The first check digit enters the second sum with weight 2. For the body 123456789 the sums
    // are 210 and 255: 210 leaves 1, so the first digit is 0; 255 + 0 * 2 leaves 2, so the second
    // is 9.
    s2 += int(d10) * 2;
    return int(d10) == digitoModulo11(s1) && int(d11) == digitoModulo11(s2);
}

bool cnpjValido(QStringView quatorzeCaracteres)
{
    // One table serves both sums: the first starts at the second weight (5), the second at the
    // first weight (6). For 112223330001 the first sum is 102, rest 3, digit 8; the second is 104
    // + 8 * 2 = 120, rest 10, digit 1.
    static constexpr int pesos[13] = { 6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2 };
    if (quatorzeCaracteres.size() != 14)
        return false;
    const QChar* c = quatorzeCaracteres.data();
    int s1 = 0;
    int s2 = 0;
    for (int i = 0; i < 12; ++i) {
        // Digits and, in the alphanumeric CNPJ, capital letters: the character's code minus 48.
        const QChar ch = c[i];
        const bool valido = (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z');
        if (!valido)
            return false;
        // 'A' has code 65 and so counts 17. 12ABC34501DE35 passes: its sums are 459 (rest 8, digit
        // 3) and 424 (rest 6, digit 5).
        const int d = int(ch.unicode()) - 48;
        s1 += d * pesos[i + 1];
        s2 += d * pesos[i];
    }
    const unsigned d13 = unsigned(c[12].unicode()) - u'0';
    const unsigned d14 = unsigned(c[13].unicode()) - u'0';
    if (d13 > 9 || d14 > 9)
        return false;
    s2 += int(d13) * 2;
    return int(d13) == digitoModulo11(s1) && int(d14) == digitoModulo11(s2);
}

bool cnpjAlfanumericoValido(QStringView quatorzeCaracteres)
{
    return cnpjValido(quatorzeCaracteres);
}

QString caracteresCNPJAlfanumerico(const QString& texto)
{
    QString r;
    bool temLetra = false;
    for (const QChar ch : texto) {
        const QChar m = ch.toUpper();
        if (m >= u'A' && m <= u'Z') {
            temLetra = true;
            r += m;
        } else if (m >= u'0' && m <= u'9') {
            r += m;
        }
    }
    // The loop keeps letters from every position, so the two check digit places are tested apart;
    // a letter in either gives an empty result.
    if (!temLetra || r.size() != 14 || !r.at(12).isDigit() || !r.at(13).isDigit())
        return {};
    for (int i = 0; i < 14; ++i)
        if (r.at(i) > u'Z')
            return {};
    return r;
}

QString pontuarCPF(const QString& d)
{
    return d.mid(0, 3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char('.') + d.mid(6, 3) + QLatin1Char('-')
        + d.mid(9, 2);
}

QString pontuarCNPJ(const QString& d)
{
    return d.mid(0, 2) + QLatin1Char('.') + d.mid(2, 3) + QLatin1Char('.') + d.mid(5, 3) + QLatin1Char('/')
        + d.mid(8, 4) + QLatin1Char('-') + d.mid(12, 2);
}

void TChecaCPF_CNPJ::setTexto(const QString& texto)
{
    // Fourteen characters may be a bare CNPJ or a CPF that is already punctuated, so cpfPontuado
    // decides. Without that test "123.456.789-09" would be cut up as a CNPJ. Other lengths are
    // kept as they came and left for Valida to refuse.
    if (texto.size() == 11)
        m_texto = pontuarCPF(texto);
    else if (texto.size() == 14 && !cpfPontuado(texto))
        m_texto = pontuarCNPJ(texto);
    else
        m_texto = texto;
}

bool TChecaCPF_CNPJ::ValidaCPF() const
{
    if (m_texto.size() == 11)
        return cpfValido(m_texto);
    return cpfPontuado(m_texto) && cpfValido(semPontuacao(m_texto, { 3, 7, 11 }));
}

bool TChecaCPF_CNPJ::ValidaCNPJ() const
{
    if (cnpjPontuado(m_texto))
        return cnpjValido(semPontuacao(m_texto, { 2, 6, 10, 15 }));
    return m_texto.size() == 14 && !cpfPontuado(m_texto) && cnpjValido(m_texto);
}

bool TChecaCPF_CNPJ::Valida() const
{
    if (m_texto.size() == 11 || cpfPontuado(m_texto)) {
        const bool ok = ValidaCPF();
        if (!ok && m_exibirMensagem)
            avisar(QStringLiteral("CPF"),
                QStringLiteral(u"O CPF foi digitado de forma incorreta.|Tente digitá-lo novamente."));
        return ok;
    }
    // Reached when the text is no CPF. A length that fits neither document, or 18 characters with
    // a separator out of place, gets the general message, since there is no telling which document
    // was meant.
    if ((m_texto.size() != 14 && m_texto.size() != 18) || (m_texto.size() == 18 && !cnpjPontuado(m_texto))) {
        if (m_exibirMensagem)
            avisar(QStringLiteral("Erro"),
                QStringLiteral(u"CPF ou CNPJ digitado incorretamente. |Tente digitá-lo novamente."));
        return false;
    }
    const bool ok = ValidaCNPJ();
    if (!ok && m_exibirMensagem)
        avisar(QStringLiteral("CNPJ"),
            QStringLiteral(u"O CNPJ foi digitado de forma incorreta.|Tente digitá-lo novamente"));
    return ok;
}

TChecaCPF_CNPJ& ChecadorCPF_CNPJ()
{
    // Built on the first call and kept until the program ends. The client checker below is a
    // separate object, so a text or message setting written to one does not show in the other.
    static TChecaCPF_CNPJ checador;
    return checador;
}

TChecaCPF_CNPJ& ChecadorCPF_CNPJ_Cliente()
{
    static TChecaCPF_CNPJ checador;
    return checador;
}

QString Tipo_Pessoa(const QString& cpfCnpj)
{
    if (aparar(cpfCnpj).isEmpty())
        return {};
    const bool cnpj = Somente_Digitos(cpfCnpj).size() == 14 || !caracteresCNPJAlfanumerico(cpfCnpj).isEmpty();
    return cnpj ? QStringLiteral("J") : QStringLiteral("F");
}

QString Formata_CPF_CNPJ(const QString& texto)
{
    if (const QString a = caracteresCNPJAlfanumerico(texto); !a.isEmpty())
        return pontuarCNPJ(a);
    const QString d = Somente_Digitos(texto);
    if (d.size() == 11)
        return pontuarCPF(d);
    if (d.size() == 14)
        return pontuarCNPJ(d);
    return d;
}

QString Mascara_CNPJ_CPF(const QString& texto)
{
    const QString t = aparar(texto);
    if (t.isEmpty())
        return {};
    if (const QString a = caracteresCNPJAlfanumerico(t); !a.isEmpty())
        return pontuarCNPJ(a);
    if (t.size() <= 11)
        return pontuarCPF(Somente_Numeros_Zeros(t, 11));
    return pontuarCNPJ(Somente_Numeros_Zeros(t, 14));
}

QString Formata_CNPJ_CPF_Modo(const QString& texto, int modo)
{
    // A blank text has the type "", not "F", so it takes the CNPJ width of 14.
    const bool cpf = Tipo_Pessoa(texto) == QStringLiteral("F");
    if (const QString a = caracteresCNPJAlfanumerico(texto); !a.isEmpty())
        return modo == 0 ? a : modo == 1 ? pontuarCNPJ(a) : QString();
    const QString d = Somente_Numeros_Zeros(texto, cpf ? 11 : 14);
    if (modo == 0)
        return d;
    if (modo == 1)
        return cpf ? pontuarCPF(d) : pontuarCNPJ(d);
    return {};
}

QString Extrai_CPF_CNPJ_TipoInscricao(const QString& tipoInscricao, const QString& texto)
{
    if (tipoInscricao == QStringLiteral("01"))
        return Somente_Numeros_Zeros(texto.right(11), 11);
    if (tipoInscricao == QStringLiteral("02"))
        return Somente_Numeros_Zeros(texto.right(14), 14);
    return texto;
}

QString Mascara_CEP(const QString& texto)
{
    if (aparar(texto).isEmpty())
        return {};
    // The padding restores leading zeros: 1310100 becomes 01310100 and then "01310-100".
    const QString d = Somente_Numeros_Zeros(texto, 8);
    return d.left(5) + QLatin1Char('-') + d.mid(5);
}

bool Valida_Email(const QString& email)
{
    const QString s = maiusculas(aparar(email));
    const qsizetype arroba = s.indexOf(QLatin1Char('@'));
    if (arroba < 1)
        return false;
    const QString depois = s.mid(arroba + 1);
    return !depois.isEmpty() && depois.indexOf(QLatin1Char('.')) >= 2;
}

} // namespace pellurix
