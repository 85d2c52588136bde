import QtQuick

Rectangle {
    gradient: Gradient {
        GradientStop {
            position: 0
            color: "#101A4A"
        }
        GradientStop {
            position: 1
            color: "#22135A"
        }
    }
}
